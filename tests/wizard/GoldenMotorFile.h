#pragma once

#include <QByteArray>

// A rotary motor with the "A quad B" encoder of series QRS and its motor file, every
// [Parameters] value worked out by hand from the conversion rules:
//   8192 counts/rev / 4 = 2048 (Pn192 = 2048 % 10000, Pn193 = 2048 / 10000)
//   3000 rpm / 100 = 30 = 1Eh, 5000 rpm / 100 = 50 = 32h            PnF05 = 0x321E
//   over-speed 10 = 0Ah, 4 pole pairs x 2 = 8                        PnF06 = 0x080A
//   1.5 Nm x 100 = 150; 4.5 / 1.5 x 100 = 300
//   sqrt(2) x 2.5 A x 10 = 35.36 -> 35; 7.5 A x 10 = 75
//   0.0346 x 10000 / sqrt(3) = 199.76 -> 199; 0.75 x 100 = 75
//   2.5 ohm x 1000 / 2 = 1250; 12 mH x 100 / 2 = 600
//   overload 115, 200, 10 s / 10 = 1, 250, 3 s
inline const char* const kGoldenRotaryValues[17] = {"",       "1", "1",    "8192", "3000", "5000",
                                                    "10",     "4", "1.5",  "4.5",  "2.5",  "7.5",
                                                    "0.0346", "1", "0.75", "2.5",  "12"};

inline QByteArray goldenRotaryMotorFile()
{
    return QByteArray("[Parameters]\r\n"
                      "Pn190=0x0102\r\n"
                      "Pn192=2048\r\n"
                      "Pn193=0\r\n"
                      "PnF05=0x321E\r\n"
                      "PnF06=0x080A\r\n"
                      "PnF07=150\r\n"
                      "PnF08=300\r\n"
                      "PnF09=35\r\n"
                      "PnF0A=75\r\n"
                      "PnF0B=199\r\n"
                      "PnF0C=75\r\n"
                      "PnF0D=1250\r\n"
                      "PnF0E=600\r\n"
                      "PnF0F=115\r\n"
                      "PnF10=200\r\n"
                      "PnF11=1\r\n"
                      "PnF12=250\r\n"
                      "PnF13=3\r\n"
                      "[Motor Data]\r\n"
                      "Encoder Resolution[Counts/Rev]=8192\r\n"
                      "Rated Speed[rpm]=3000\r\n"
                      "Maximum Speed[rpm]=5000\r\n"
                      "Over Speed Detect Level[% of Maximum Speed]=10\r\n"
                      "Number of Poles-pairs[-]=4\r\n"
                      "Rated Torque[Nm]=1.5\r\n"
                      "Peak Torque[Nm]=4.5\r\n"
                      "Rated Current[Arms]=2.5\r\n"
                      "Peak Current[Ao-p]=7.5\r\n"
                      "Back EMF Constant between two phases[Vrms/rpm]=0.0346\r\n"
                      "Motor Inertia[Kg cm^2]=0.75\r\n"
                      "Resistance between two phases[ohm]=2.5\r\n"
                      "Inductance between two phases[mH]=12\r\n"
                      "[Over Load Detections]\r\n"
                      "OL Detect Base Torque[%]=115\r\n"
                      "OL Detect Medium Torque[%]=200\r\n"
                      "OL Detect High Torque[%]=250\r\n"
                      "OL Detect Medium Time[sec]=10\r\n"
                      "OL Detect High Time[sec]=3\r\n"
                      "[GENERAL]\r\n"
                      "MOTOR_SERIES=QRS\r\n");
}
