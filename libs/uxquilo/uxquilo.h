/* Tuning and analysis library: frequency-response measurement of a drive's axis over the drive's own
 * serial line. Loaded by name at run time; every entry point is a C function bound by its name.
 *
 * All entry points return 1 on success. After a failure UxGetLastError gives the reason (UX_ERROR_*).
 * Records are little-endian and packed. */
#ifndef UXQUILO_H
#define UXQUILO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* Measurement conditions. */
typedef struct FFT_CONDITION
{
    uint16_t samplingMultiple;   /* sampling time / sampling cycle */
    uint16_t executions;         /* 1 to 5; each execution excites once in each direction */
    uint16_t allowableRotations; /* 1 to 1000: the excitation stops when the motor turns further */
} FFT_CONDITION;

/* Excitation description. */
typedef struct FFT_REF_DATA
{
    uint16_t waveform;          /* 1: multisine over the measurement band */
    uint16_t channel;           /* 1: the torque reference */
    uint16_t amplitude;         /* percent of rated torque; the excitation peaks at +/- this value */
    uint16_t reserved;          /* not used */
    uint16_t samplingTime;      /* microseconds; sampling multiple x sampling cycle */
    float scale;                /* factor on the amplitude (1.0) */
    float measurementFrequency; /* Hz: highest frequency excited and analysed */
} FFT_REF_DATA;

/* Progress of a transfer between the library and the drive. */
typedef struct TRANSFER_MONITOR
{
    uint32_t progress; /* 0 to 100 */
    uint32_t state;    /* UX_TRANSFER_* */
} TRANSFER_MONITOR;

/* The servo found on an axis. The caller sets linkKind before it selects the servo. */
typedef struct SERVO_INFO
{
    uint16_t axis;
    uint32_t linkKind; /* UX_LINK_SERIAL */
    char model[48];    /* the drive's model text, NUL-terminated */
    char version[16];  /* the drive's version text, NUL-terminated */
    uint8_t reserved[32];
} SERVO_INFO;

#pragma pack(pop)

#define UX_API_MODE_SERIAL 2 /* mode of UxDLLInitialAPI */
#define UX_LINK_SERIAL 2     /* SERVO_INFO.linkKind */

#define UX_TRANSFER_IDLE 0
#define UX_TRANSFER_RUNNING 1
#define UX_TRANSFER_DONE 2

#define UX_VIBRATION_RUNNING 1
#define UX_VIBRATION_DONE 2

#define UX_DIRECTION_FORWARD 1 /* the reference as built */
#define UX_DIRECTION_REVERSE 2 /* the reference with its sign inverted */

/* Arrays of UxFFTGetFFTData. */
#define UX_ARRAY_REAL 1  /* real part of speed / torque reference */
#define UX_ARRAY_IMAG 2  /* imaginary part */
#define UX_ARRAY_GAIN 3  /* gain, dB */
#define UX_ARRAY_PHASE 4 /* phase, degrees */

#define UX_AMPLITUDE_LIMIT 1 /* kind of UxFFTGetAmplitudeData */

/* Codes of UxGetLastError. */
#define UX_ERROR_NONE 0
#define UX_ERROR_NOT_INITIALISED 1 /* UxDLLInitialAPI was not called, or failed */
#define UX_ERROR_BAD_ARGUMENT 2    /* an argument or a record field is out of range */
#define UX_ERROR_PORT 3            /* the serial port is unknown or cannot be opened */
#define UX_ERROR_NOT_CONNECTED 4   /* no port open, or no servo detected and selected on that axis */
#define UX_ERROR_NO_REPLY 5        /* the drive did not answer */
#define UX_ERROR_BAD_REPLY 6       /* a reply that cannot be read (format, checksum, wrong register) */
#define UX_ERROR_DRIVE 7           /* the drive answered with an error */
#define UX_ERROR_SEQUENCE 8        /* a call out of order (e.g. vibration before the reference is sent) */
#define UX_ERROR_SERVO 9           /* the servo could not be switched on or off */
#define UX_ERROR_ROTATION_LIMIT 10 /* the motor turned more than the allowable rotations */
#define UX_ERROR_ABORTED 11        /* the drive ended the excitation early (servo off, alarm) */
#define UX_ERROR_DATA 12           /* the uploaded record does not match its checksum */
#define UX_ERROR_NO_RESULT 13      /* no complete measurement to analyse */
#define UX_ERROR_INTERNAL 14       /* the library could not complete the call (out of memory) */

#if defined(UXQUILO_BUILDING)
#define UXQUILO_API __attribute__((visibility("default")))
#else
#define UXQUILO_API
#endif

/* Every entry point by name and parameters; each returns int32_t. Loaders bind them by name in this order. */
#define UXQUILO_ENTRY_POINTS(X)                                                                              \
    X(UxConnectDetectServo, (uint16_t axis, SERVO_INFO * info))                                              \
    X(UxConnectReleaseServo, (void))                                                                         \
    X(UxConnectRSOpenComm, (uint16_t port, int32_t baud))                                                    \
    X(UxConnectRSCloseComm, (uint16_t port))                                                                 \
    X(UxConnectSelectServo, (const SERVO_INFO* info))                                                        \
    X(UxDLLInitialAPI, (int32_t mode))                                                                       \
    X(UxDLLExitAPI, (void))                                                                                  \
    X(UxGetLastError, (int32_t * code))                                                                      \
    X(UxFFTBegin, (uint16_t axis))                                                                           \
    X(UxFFTEnd, (uint16_t axis))                                                                             \
    X(UxFFTMakeRefData, (uint16_t axis, const FFT_REF_DATA* reference))                                      \
    X(UxFFTSetCondition, (uint16_t axis, const FFT_CONDITION* condition))                                    \
    X(UxFFTTransferRefData, (uint16_t axis))                                                                 \
    X(UxFFTTransferRefDataMonitor, (uint16_t axis, TRANSFER_MONITOR * monitor))                              \
    X(UxFFTStartVibration, (uint16_t axis, uint16_t direction))                                              \
    X(UxFFTStartVibrationComplete, (uint16_t axis, uint16_t * state))                                        \
    X(UxFFTServoOn, (uint16_t axis, int32_t * state))                                                        \
    X(UxFFTServoOff, (uint16_t axis, int32_t * state))                                                       \
    X(UxFFTTransferTraceData, (uint16_t axis))                                                               \
    X(UxFFTTransferTraceDataMonitor, (uint16_t axis, TRANSFER_MONITOR * monitor))                            \
    X(UxFFTGetFFTData, (uint16_t axis, int32_t array, double* values))                                       \
    X(UxFFTGetDataSize, (uint16_t axis, float* minimumFrequency, float* resolution, uint16_t* pointCount))   \
    X(UxFFTGetPeriodRange, (uint16_t axis, uint16_t * minimum, uint16_t * maximum))                          \
    X(UxFFTGetSamplingCycle, (uint16_t axis, uint16_t * cycle))                                              \
    X(UxFFTGetResonancePoint, (uint16_t axis, uint16_t * resonanceCount, uint16_t * resonances,              \
                               uint16_t * antiResonanceCount, uint16_t * antiResonance))                     \
    X(UxFFTGetAmplitudeData, (uint16_t axis, int32_t kind, uint16_t * amplitude))

#define UXQUILO_DECLARE(name, params) UXQUILO_API int32_t name params;
UXQUILO_ENTRY_POINTS(UXQUILO_DECLARE)
#undef UXQUILO_DECLARE

/* Pointer types, e.g. UxFFTBegin_fn. */
#define UXQUILO_POINTER_TYPE(name, params) typedef int32_t(*name##_fn) params;
UXQUILO_ENTRY_POINTS(UXQUILO_POINTER_TYPE)
#undef UXQUILO_POINTER_TYPE

/* Default file name of the library. */
#define UXQUILO_LIBRARY_NAME "libuxquilo.so"

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(FFT_CONDITION) == 6, "FFT_CONDITION is 6 bytes");
static_assert(sizeof(FFT_REF_DATA) == 18, "FFT_REF_DATA is 18 bytes");
static_assert(sizeof(TRANSFER_MONITOR) == 8, "TRANSFER_MONITOR is 8 bytes");
static_assert(sizeof(SERVO_INFO) == 102, "SERVO_INFO is 102 bytes");
#endif

#endif /* UXQUILO_H */
