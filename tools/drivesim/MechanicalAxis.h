#pragma once

namespace drivesim {

// A motor and its load joined by an elastic shaft, with the drive's speed loop.
struct AxisParameters
{
    double motorInertia = 1e-4; // kg m^2
    double loadInertia = 2e-4;  // kg m^2
    double stiffness = 200.0;   // N m / rad
    double damping = 0.005;     // N m s / rad, across the shaft
    double ratedTorque = 0.637; // N m at 100 %
    double speedLoopHz = 20.0;  // bandwidth of the proportional-integral speed loop; 0: no loop
    double speedLoopIntegralMs = 20.0;
};

// The axis as the drive moves it, one sample at a time: each sample the speed loop adds its torque to the
// reference, the torque is held for the sample, and the motor's speed is measured as its turn over it.
class MechanicalAxis
{
public:
    struct Sample
    {
        double torquePercent; // reference plus speed loop, held over the sample
        double speedRpm;      // motor speed over the sample
        double motorTurns;    // motor position at its end, turns from where the axis started
    };

    explicit MechanicalAxis(const AxisParameters& parameters);

    // Back at rest where it started, the speed loop cleared.
    void reset();
    Sample step(double referencePercent, double sampleSeconds);

    // The shaft's undamped resonance and anti-resonance, Hz.
    double resonanceHz() const;
    double antiResonanceHz() const;

private:
    void integrate(double torque, double seconds);

    AxisParameters m_p;
    double m_motorAngle = 0.0, m_motorSpeed = 0.0, m_loadAngle = 0.0, m_loadSpeed = 0.0;
    double m_measuredSpeed = 0.0; // rad/s over the last sample
    double m_loopIntegral = 0.0;  // rad/s s
};

} // namespace drivesim
