/*
 * Plays an excitation through the axis one sample at a time. The speed loop's answer to the
 * previous sample's speed is added to the excitation, and the sum is held while rungeKuttaStep()
 * advances the state in 20 substeps. State, integral and speed carry over from the lead-in into
 * the recorded period.
 */
#include "TwoMassSimulation.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kSubsteps = 20;

// Motor angle, motor speed, load angle, load speed.
using State = std::array<double, 4>;

// The shaft's torque brakes the motor and drives the load, so it enters the two with opposite
// signs.
State derivative(const TwoMassAxis& a, const State& s, double torque)
{
    const double shaft = a.stiffness * (s[0] - s[2]) + a.damping * (s[1] - s[3]);
    return {s[1], (torque - shaft) / a.motorInertia, s[3], shaft / a.loadInertia};
}

State advanced(const State& s, const State& d, double h)
{
    return {s[0] + h * d[0], s[1] + h * d[1], s[2] + h * d[2], s[3] + h * d[3]};
}

void rungeKuttaStep(const TwoMassAxis& a, State& s, double torque, double h)
{
    const State k1 = derivative(a, s, torque);
    const State k2 = derivative(a, advanced(s, k1, h / 2), torque);
    const State k3 = derivative(a, advanced(s, k2, h / 2), torque);
    const State k4 = derivative(a, advanced(s, k3, h), torque);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
}

} // namespace

SimulatedRecord simulateExcitation(const TwoMassAxis& axis, const std::vector<double>& period, int leadIn,
                                   double sampleTime)
{
    const int length = static_cast<int>(period.size());
    State state{};
    double integral = 0.0;
    SimulatedRecord record;
    double speed = 0.0; // over the last sample, from the motor's turn
    for (int n = -leadIn; n < length; ++n) {
        const double loop = axis.loopGain * (-speed + integral);
        integral += -speed * sampleTime / axis.loopIntegralTime;
        // With 8 samples and a leadIn of 3, n starts at -3 and reads index 5. leadIn must not
        // exceed the length, or the index turns negative.
        const double torque = period[static_cast<size_t>((n + length) % length)] + loop;
        const double angle = state[0];
        for (int i = 0; i < kSubsteps; ++i)
            rungeKuttaStep(axis, state, torque, sampleTime / kSubsteps);
        speed = (state[0] - angle) / sampleTime;
        if (n >= 0) {
            record.torque.push_back(torque);
            record.speed.push_back(speed);
        }
    }
    return record;
}
