#pragma once

#include <vector>

// Motor and load joined by a shaft, driven by a torque held over each sample, optionally under a
// proportional-integral speed loop that adds its output to the excitation. Integrated with classic
// Runge-Kutta steps well below the sample time.
struct TwoMassAxis
{
    double motorInertia = 1e-4; // kg m^2
    double loadInertia = 2e-4;
    double stiffness = 200.0; // N m / rad
    double damping = 0.005;   // N m s / rad
    double loopGain = 0.0;    // N m per rad/s; 0 = no speed loop
    double loopIntegralTime = 0.01;
};

// One excitation as a drive would play it: the last `leadIn` samples of the period first, then the whole
// period, which is recorded. Torque is what was applied over each sample, speed the motor's turn over
// that sample divided by its time, as a drive measures it from its encoder.
struct SimulatedRecord
{
    std::vector<double> torque;
    std::vector<double> speed;
};

SimulatedRecord simulateExcitation(const TwoMassAxis& axis, const std::vector<double>& period, int leadIn,
                                   double sampleTime);
