/*
 * Simulates two inertias coupled by a spring and damper, one drive sample per call of step(). The
 * speed loop works on the speed measured in the previous sample, then integrate() moves the shaft
 * under constant torque, and the motor's turn gives the speed for the next sample. Angles, speeds
 * and the loop's integral carry over between calls until reset().
 */
#include "MechanicalAxis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drivesim {

namespace {

constexpr double kLongestStep = 2e-6; // s: far below the shaft's period
constexpr double kRadPerSecondPerRpm = 2.0 * std::numbers::pi / 60.0;

} // namespace

MechanicalAxis::MechanicalAxis(const AxisParameters& parameters)
    : m_p(parameters)
{}

void MechanicalAxis::reset()
{
    m_motorAngle = m_motorSpeed = m_loadAngle = m_loadSpeed = 0.0;
    m_measuredSpeed = 0.0;
    m_loopIntegral = 0.0;
}

double MechanicalAxis::resonanceHz() const
{
    // The two inertias swing against each other: with the defaults this is 6.67e-5 kg m^2, which
    // gives about 276 Hz.
    const double both = m_p.motorInertia * m_p.loadInertia / (m_p.motorInertia + m_p.loadInertia);
    return std::sqrt(m_p.stiffness / both) / (2.0 * std::numbers::pi);
}

double MechanicalAxis::antiResonanceHz() const
{
    return std::sqrt(m_p.stiffness / m_p.loadInertia) / (2.0 * std::numbers::pi);
}

void MechanicalAxis::integrate(double torque, double seconds)
{
    // Semi-implicit Euler: the speeds first, then the angles with the new speeds.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kLongestStep)));
    // Rounding the count up keeps h within kLongestStep: 125 us gives 63 steps of about 1.98 us.
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        const double shaft =
            m_p.stiffness * (m_motorAngle - m_loadAngle) + m_p.damping * (m_motorSpeed - m_loadSpeed);
        m_motorSpeed += h * (torque - shaft) / m_p.motorInertia;
        m_loadSpeed += h * shaft / m_p.loadInertia;
        m_motorAngle += h * m_motorSpeed;
        m_loadAngle += h * m_loadSpeed;
    }
}

MechanicalAxis::Sample MechanicalAxis::step(double referencePercent, double sampleSeconds)
{
    const double toNm = m_p.ratedTorque / 100.0;
    double loopNm = 0.0;
    if (m_p.speedLoopHz > 0.0) {
        const double gain = 2.0 * std::numbers::pi * m_p.speedLoopHz * (m_p.motorInertia + m_p.loadInertia);
        // The loop's target is zero speed, so the error is the negated measurement.
        m_loopIntegral -= m_measuredSpeed * sampleSeconds;
        loopNm = gain * (-m_measuredSpeed + m_loopIntegral / (m_p.speedLoopIntegralMs / 1000.0));
    }
    const double torqueNm = referencePercent * toNm + loopNm;
    const double startAngle = m_motorAngle;
    integrate(torqueNm, sampleSeconds);
    // Divides by the sample time, which must be above zero.
    m_measuredSpeed = (m_motorAngle - startAngle) / sampleSeconds;
    return {torqueNm / toNm, m_measuredSpeed / kRadPerSecondPerRpm, m_motorAngle / (2.0 * std::numbers::pi)};
}

} // namespace drivesim
