/* The audio engine library's C interface: every SM_ function the program calls, with the records and
 * callbacks they exchange. Results of type SM_Bool are 1 for success and 0 for failure. */
#ifndef VUROVO_VUROVO_H
#define VUROVO_VUROVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SM_API __attribute__((visibility("default")))

typedef int16_t SM_Bool;

/* Engine status flags that SM_error answers and clears. */
enum {
    SM_FLAG_START = 0x2,            /* time code or link locked: start */
    SM_FLAG_STOP = 0x4,             /* time code or link lost: stop */
    SM_FLAG_TOO_MANY_SEGMENTS = 0x8,
    SM_FLAG_SYSTEM_ERROR = 0x10,    /* the system error code is filled */
    SM_FLAG_FILE_TOO_LONG = 0x20,
    SM_FLAG_LOCATE_TIMECODE = 0x80,
    SM_FLAG_NO_INPUT = 0x100,
    SM_FLAG_NO_OUTPUT = 0x200,
    SM_FLAG_DISK_TOO_SLOW = 0x400,
    SM_FLAG_DRIVER_RESET = 0x800,
    SM_FLAG_OUT_OF_SYNC = 0x1000,
    SM_FLAG_NO_MEMORY = 0x2000,
    SM_FLAG_RATE_CHANGED = 0x8000
};

/* Channel parameter numbers of SM_setParam and its kin. */
enum {
    SM_PARAM_GAINS = 1,          /* value: left gain, value2: right gain, 16384 = unity */
    SM_PARAM_EQ_BAND_ON = 3,     /* index: band 0..3 */
    SM_PARAM_EQ_BYPASS = 4,
    SM_PARAM_EQ_GAIN = 5,        /* 0..32767 over -24..+24 dB */
    SM_PARAM_EQ_FREQ = 6,        /* 0..32767 over 20..20000 Hz (already shaped); at most half the rate */
    SM_PARAM_EQ_Q = 7,           /* 0..32767: the quality 0.33..36 of the EQ window's designer (shown as
                                    0..12). Peak: the width, higher is narrower; band pass: its bandwidth,
                                    from about half the band frequency down to 1/130 of it. Shelves and
                                    high and low passes ignore it: their slopes are fixed, except that a
                                    pass's corner follows its gain (the higher, the sharper). */
    SM_PARAM_SEND_LEVEL = 9,     /* 0..32767, index: send 0..3 */
    SM_PARAM_SEND_ON = 10,
    SM_PARAM_SEND_PRE = 11,      /* non-zero: before the fader */
    SM_PARAM_SEND_BYPASS = 12,   /* every send of the channel off */
    SM_PARAM_FX_ON = 13,         /* send effect index on */
    SM_PARAM_FX_LEVEL = 14,      /* send effect index return level 0..32767 */
    SM_PARAM_OUTPUT_GAINS = 15,  /* output pair (the channel argument) gains, 16384 = unity */
    SM_PARAM_MASTER_MONO = 16,
    SM_PARAM_FX_RECORD = 19,     /* value: effect record, value2: 0 send, 1 master; index: slot */
    SM_PARAM_EQ_TYPE = 20        /* type / 5 x 32767: 0 band pass (the gain at its frequency), 1 peak (flat
                                    within 0.8 dB), 2 high shelf, 3 low shelf (flat within 0.3 dB), 4 high
                                    pass, 5 low pass; the designs the EQ window draws */
};

/* Opening record: the engine's channel count, stream memory and disk buffer size. */
typedef struct SM_OpenRecord {
    int16_t channels;        /* engine channels (at most SM_MAX_CHANNELS) */
    int16_t reserved;
    int16_t channelMemory;   /* stream memory blocks: channels x the channel memory setting */
    int32_t diskBufferSize;  /* bytes of one disk read */
    intptr_t window;         /* the program's frame window, for driver dialogs */
} SM_OpenRecord;

enum { SM_MAX_CHANNELS = 256, SM_MAX_SUBMIXERS = 256, SM_MAX_PORTS = 128 };

/* Reference record: the engine keeps `position` at the current play position in samples. */
typedef struct SM_Reference {
    int32_t* source;
    int32_t unused[4];
    int32_t position;
} SM_Reference;

/* One piece of what a channel plays from `start` on: a range of a PCM file, or silence. */
typedef struct SM_Segment {
    double sampleRate;
    const char* path;        /* native path, or null for memory streams and silence */
    int32_t channel;         /* the engine channel asked for */
    int32_t start;           /* engine position where the segment begins */
    int32_t fileOffset;      /* first frame to read from the source */
    int32_t length;          /* frames */
    int32_t dataReference;   /* byte offset of the sample data in the file or memory block */
    int32_t bitsPerSample;
    int16_t sampleCode;      /* 0 silence; mono 1 signed 8-bit, 5 unsigned 8-bit, 2 16/24-bit, 7 32-bit;
                                the codes 3, 6, 4, 8 the same for more than one channel */
    int16_t swapped;         /* 1: big-endian samples */
    float gain;
    float gain2;
    int16_t formatClass;     /* 0 or 1 integer, 2 float (for 32-bit samples) */
    int32_t channels;
    intptr_t memoryId;       /* a memory stream's block (its address), or 0. The block's first 32-bit
                                word is the engine's: 0 while a segment of it may still be read, set
                                non-zero once the engine is done with it. Samples in machine order. */
} SM_Segment;

/* The leading fields of an effect record that the engine runs as an insert. */
typedef struct SM_EffectRecord SM_EffectRecord;
typedef void (*SM_EffectProcess)(SM_EffectRecord* record, float** inputs, float** outputs, int32_t frames);
struct SM_EffectRecord {
    int32_t magic;
    void* dispatcher;
    SM_EffectProcess processAdd;
    void* setParameter;
    void* getParameter;
    int32_t programCount;
    int32_t parameterCount;
    int32_t inputCount;
    int32_t outputCount;
    int32_t flags;           /* 0x10: processReplace may be called */
    int32_t initialDelay;
    int32_t uniqueId;
    int32_t pluginVersion;
    SM_EffectProcess processReplace;
};

/* A clock source as SM_getClockSources lists it. */
typedef struct SM_ClockSource {
    int32_t index;
    int32_t kind;            /* 0 internal */
    int32_t reserved[2];
    char name[32];
} SM_ClockSource;

/* What SM_processOffline renders. */
/* a + b: the frame reached; called once with the first frame before the first block, after every block,
 * and with -1, -1 at the end. Answering 0 stops the render. */
typedef int (*SM_OfflineProgress)(int32_t a, int32_t b);
typedef struct SM_OfflineRequest {
    SM_OfflineProgress progress;
    int32_t reserved;
    int32_t firstFrame;
    int32_t endFrame;
    int32_t sampleRate;
    int32_t outputRate;
    int32_t bytesPerSample;
    int16_t reserved2[2];
    int16_t littleEndian;
    int16_t reserved3;
    int16_t formatFlag;
} SM_OfflineRequest;

/* Callbacks. The feeder answers the segments of [from, to) on `channel` with SM_append_segment. */
typedef int (*SM_Feeder)(int32_t from, int32_t to, int32_t channel);
typedef int (*SM_ParamFeeder)(int32_t from, int32_t to);
typedef int (*SM_RecordCallback)(int32_t channel, const float* samples, int32_t count);
typedef void (*SM_Procedure)(void);
/* One line for the program's log: a message of the engine or of a library it uses (JACK's). */
typedef void (*SM_LogCallback)(const char* line);
/* A procedure run once per block (SM_addProcess): `playing` is 1 while the transport plays, else 0. */
typedef void (*SM_BlockProcedure)(int32_t playing);
/* A packet received over the link: a 32-byte header (word 0 never 0; +8 uint32 payload length; +20 int32
 * origin; +24 int32 type), then the payload. Valid during the call, on the engine thread. */
typedef void (*SM_LinkPacketCallback)(const void* packet, void* user);
/* A MIDI event received over the link: its position in this engine's samples (-1: at once), the four
 * bytes as written, and whether the sender's transport ran. On the engine thread. */
typedef void (*SM_LinkEventCallback)(double samplePosition, const uint8_t* message, uint8_t running, void* user);

/* Opening and driver */
SM_API SM_Bool SM_open(const SM_OpenRecord* record);          /* opens the engine on the current driver */
SM_API SM_Bool SM_close(void);                                /* stops, closes files and driver, frees all */
SM_API SM_Bool SM_setZORBDriver(const char* name, intptr_t window); /* switches to the named driver */
SM_API SM_Bool SM_resetZORBDriver(void);                      /* reopens the current driver */
SM_API SM_Bool SM_getZORBError(char* text, int32_t size);     /* the last driver error text */
SM_API SM_Bool SM_suspendZORBDriver(void);                    /* lets go of the hardware */
SM_API SM_Bool SM_resumeZORBDriver(void);                     /* takes the hardware again */
SM_API int32_t SM_getZORBDriverNames(char (*names)[32], int32_t count); /* fills names, answers how many */
SM_API SM_Bool SM_getCurrentZORBDriverName(char* name);       /* 32-byte buffer */
SM_API SM_Bool SM_callZORBControlPanel(void);                 /* the driver's own settings dialog */
SM_API SM_Bool SM_canZORBMonitor(void);                       /* whether the driver monitors in hardware */
SM_API SM_Bool SM_setZORBMonitor(int16_t on);                 /* hardware monitoring on or off */
SM_API SM_Bool SM_getOptimizationInfoString(char* text, int32_t size); /* advice on the system set-up */
SM_API SM_Bool SM_setIoMemory(int32_t channelMemory, int32_t diskBufferSize); /* stream memory sizes */
SM_API SM_Bool SM_setAudioProcess(int32_t processor, int32_t on); /* which processor runs the audio */
SM_API SM_Bool SM_set_reference(SM_Reference* reference);     /* where the play position is published */
SM_API int32_t SM_error(int32_t* systemCode);                 /* status flags since the last call, cleared */
SM_API SM_Bool SM_setLogCallback(SM_LogCallback callback);    /* where log lines go; null: standard error */

/* Time */
/* The rate mask of SM_getSampleRates: bit n is set when the driver runs the n-th rate of this table. */
#define SM_SAMPLE_RATE_TABLE { 11025, 22050, 32000, 44100, 48000, 64000, 88200, 96000 }
enum { SM_SAMPLE_RATE_BITS = 8 };
SM_API int32_t SM_getSampleRates(int32_t* rate, int32_t actual); /* current rate; answers the rate mask */
SM_API SM_Bool SM_setSampleRate(int32_t rate);
SM_API SM_Bool SM_getClockSources(SM_ClockSource* sources, int32_t* count);
SM_API SM_Bool SM_setClockSource(int32_t index);
SM_API SM_Bool SM_getLatencies(int32_t* input, int32_t* output); /* frames */
SM_API int32_t SM_getBlockSize(void);                         /* frames of one engine block */
SM_API int32_t SM_getBlockSlices(void);                       /* driver buffers per engine block */
SM_API double SM_getCurrentBlockNanoSeconds(void);            /* clock time at the current block's start */
SM_API double SM_getNanoSeconds(void);                        /* the engine's clock */
SM_API double SM_samplePosAtNanoSeconds(double nanoSeconds);  /* play position at a clock time */
SM_API int32_t SM_getZORBTimeCode(void);                      /* last received time code, in samples */
SM_API SM_Bool SM_setZORBTimeCodeRead(int32_t source, int32_t on); /* source 0: the device's transport;
                                                                 its start, stop and locate raise the
                                                                 status flags 0x2, 0x4 and 0x80 */

/* Transport */
SM_API SM_Bool SM_startAt(double nanoSeconds);                /* starts playing at a clock time */
SM_API SM_Bool SM_startNow(void);
SM_API SM_Bool SM_stop(void);
SM_API SM_Bool SM_posit(int32_t position);                    /* locates; feeders are asked again */
SM_API SM_Bool SM_locateParamFeeder(int32_t position);        /* drops scheduled parameters */
SM_API int32_t SM_getPosition(void);                          /* position of the block being processed */
SM_API int32_t SM_get_samplepos(void);                        /* play position */

/* Playback */
SM_API int32_t SM_getNumChannels(void);
SM_API SM_Bool SM_addChannels(int32_t count);                 /* negative removes from the end */
SM_API SM_Bool SM_setStereo(int32_t channel, int32_t on);     /* pairs an even channel with the next */
SM_API SM_Bool SM_setSubMixerStereo(int32_t index, int32_t on);
SM_API SM_Bool SM_install_feeder(SM_Feeder feeder);
SM_API SM_Bool SM_append_segment(const SM_Segment* segment);  /* from inside the feeder */
SM_API SM_Bool SM_invalidate(int32_t channel);                /* forgets what was read ahead */
SM_API SM_Bool SM_setSubMixerChannelAccessed(int32_t index);  /* its bus was written this block */

/* Parameters */
SM_API SM_Bool SM_setParam(int32_t channel, int32_t number, intptr_t value, intptr_t value2, int32_t index);
SM_API SM_Bool SM_setSubmixerParam(int32_t index, int32_t number, intptr_t value, intptr_t value2, int32_t sub);
SM_API SM_Bool SM_scheduleParam(int32_t time, int32_t channel, int32_t number, intptr_t value, intptr_t value2,
                                int32_t index);               /* applied at the exact sample */
SM_API SM_Bool SM_scheduleSubmixerParam(int32_t time, int32_t index, int32_t number, intptr_t value,
                                        intptr_t value2, int32_t sub);
SM_API SM_Bool SM_lockAutomation(int32_t on, int32_t number, int32_t channel, int32_t index); /* drops pending */
SM_API SM_Bool SM_setParamFeeder(SM_ParamFeeder feeder);      /* asked once per block for timed changes */
SM_API SM_Bool SM_setTimeStamp(int32_t time);                 /* -1 ends a parameter feeder pass */
SM_API SM_Bool SM_lockAudioProcessing(int32_t on);            /* no processing while held */

/* Recording and monitoring */
SM_API SM_Bool SM_setRecordCallback(SM_RecordCallback callback); /* recorded samples, on the disk thread */
SM_API SM_Bool SM_record_enable(int32_t on, int32_t channel);
SM_API int32_t SM_record(int32_t on, int32_t mask);           /* punches channels 0..31; answers who did */
SM_API SM_Bool SM_recordTracks(int32_t on, uint32_t* words);  /* the same for 64 words; clears refusals */
SM_API SM_Bool SM_set_recfile(const char* path, int32_t dataOffset, int32_t channel);
SM_API SM_Bool SM_setRecordFormat(int32_t format, int32_t isFloat); /* 2: 16, 3: 24, 4: 32 bits */
SM_API SM_Bool SM_setRecordReverseEndian(int32_t on);         /* 1: big-endian record files */
SM_API int32_t SM_getRecordTriggerSamples(void);              /* position of the last punch in */
SM_API int32_t SM_getTrackRecordTriggerSamples(int32_t channel);
SM_API SM_Bool SM_releaseFile(int32_t which);                 /* closes the files the engine holds */
SM_API SM_Bool SM_monitor(int32_t on, int32_t channel);       /* the channel plays its input */
SM_API SM_Bool SM_enableInputVu(int32_t channel, int32_t on); /* the channel's meter shows its input */

/* Meters */
SM_API float SM_getFloatVu(int32_t channel);                  /* peak since reset; -1 - n: output n */
SM_API float SM_getSubmixerFloatVu(int32_t index);
SM_API SM_Bool SM_resetVus(void);

/* Performance */
SM_API SM_Bool SM_setAudioPriority(int32_t priority);
SM_API SM_Bool SM_setFileCacheOptions(int32_t cachedRead, int32_t cachedWrite);
SM_API SM_Bool SM_setPreload(int32_t frames);                 /* how far the disk reads ahead */
SM_API SM_Bool SM_forceAudioThread(int32_t on);
SM_API int32_t SM_enableThreadedProcessing(int32_t on);       /* -1 asks; below 0: not available */
SM_API int32_t SM_SetTimetest(int32_t on);                    /* measures the processing load */
SM_API int32_t SM_GetActivity(float* processing, float* disk); /* loads 0..1; bit 1, 2: overloads */

/* Click */
SM_API SM_Bool SM_makeClick(int32_t highSound, int32_t lowSound, int32_t highLevel, int32_t lowLevel);
SM_API SM_Bool SM_setClickVolume(int32_t volume);             /* 0..127 */
SM_API SM_Bool SM_click(int32_t low, int32_t position);       /* low -1 silences pending clicks */
SM_API SM_Bool SM_clickInStop(int32_t low, int32_t position); /* also while stopped */

/* Scrub */
/* Scrub positions are 64-bit samples; the feeder is asked only for the positions it can name. */
SM_API SM_Bool SM_scrubFeedStart(int32_t channel, int64_t position, SM_Feeder feeder);
SM_API int64_t SM_scrubFeedSetTime(int64_t position);         /* answers where the scrub is now */
SM_API SM_Bool SM_scrubFeedEnd(void);
SM_API SM_Bool SM_periodic(void);
SM_API double SM_getScrubResponse(void);
SM_API SM_Bool SM_setScrubResponse(double response);

/* Offline rendering and process callbacks */
SM_API int32_t SM_processOffline(const SM_OfflineRequest* request); /* > 0 when the range was rendered */
SM_API SM_Bool SM_addProcess(SM_BlockProcedure procedure);   /* runs once per block */
SM_API SM_Bool SM_removeProcess(SM_BlockProcedure procedure);
SM_API SM_Bool SM_setExternalProcess(SM_Procedure procedure); /* after sends and master are mixed */
SM_API SM_Bool SM_setPreChannelsProc(SM_Procedure procedure); /* before the channels */

/* Busses, ports and routing */
SM_API float* SM_getMasterBuffer(int32_t channel);            /* output position's block buffer */
SM_API float* SM_getSendBuffer(int32_t send);                 /* send effect input, 0..3 */
SM_API intptr_t SM_addExternalBus(float* buffer);             /* a caller's buffer as a bus; 0 refused */
SM_API int32_t SM_getExternalBusId(intptr_t handle);          /* -1 unknown */
SM_API SM_Bool SM_removeExternalBus(float* buffer);
SM_API int32_t SM_getSubmixerChannelBusId(int32_t index);
SM_API float* SM_getSubmixerChannelBus(int32_t index);
SM_API SM_Bool SM_getNumPorts(int32_t* inputs, int32_t* outputs);
SM_API int32_t SM_getPortInfo(int32_t output, int32_t port, char* name, int16_t* active); /* name: 70 bytes */
SM_API SM_Bool SM_setPorts(const int32_t* ports, int32_t inputs, int32_t outputs); /* inputs then outputs */
SM_API SM_Bool SM_setChannelBus(int32_t channel, int32_t bus);
SM_API SM_Bool SM_setSubmixerChannelBus(int32_t index, int32_t bus);
SM_API SM_Bool SM_setFxBus(int32_t send, int32_t bus);         /* where a send effect's return goes */
SM_API SM_Bool SM_setChannelFxBus(int32_t channel, int32_t send, int32_t target); /* -1 - n: effect n */
SM_API SM_Bool SM_setSubmixerChannelFxBus(int32_t index, int32_t send, int32_t target);
SM_API SM_Bool SM_setChannelInput(int32_t channel, int32_t input);
SM_API SM_Bool SM_setInsert(int32_t channel, int32_t slot, SM_EffectRecord* effect);
SM_API SM_Bool SM_setSubMixerInsert(int32_t index, int32_t slot, SM_EffectRecord* effect);
SM_API SM_Bool SM_setInsertsLatencyCompensation(int32_t on); /* channels wait for the slowest inserts */
SM_API SM_Bool SM_addSubmixerChannel(int32_t index);
SM_API SM_Bool SM_removeSubmixerChannel(int32_t index);
SM_API SM_Bool SM_processSubmixer(int32_t first, int32_t last, int32_t frames);

/* System link: the stations of a ring each write the link to one hardware output, cabled to the next
 * station's link input. Link data rides in the low bits of 24-bit samples. */
SM_API int32_t SM_ZrtLinkGetUniqueID(void);                   /* 1..255, the same for the whole run */
SM_API SM_Bool SM_ZrtLinkSetActive(int32_t on);               /* the link sends and receives */
SM_API SM_Bool SM_ZrtLinkSetOnline(int32_t on);               /* transport sync: time code flags */
SM_API SM_Bool SM_ZrtLinkSetInput(int32_t port);              /* hardware input the link reads */
SM_API SM_Bool SM_ZrtLinkSetOutput(int32_t port);             /* hardware output the link writes */
SM_API SM_Bool SM_ZrtLinkSetBitwidth(int32_t bits);           /* 1: lowest bit under audio; 2..24 data only */
SM_API SM_Bool SM_ZrtLinkSetTransmitTimecode(int32_t on);     /* online: send this transport's position */
SM_API SM_Bool SM_ZrtLinkSetTimeOffset(int32_t offset);       /* samples added to the time code sent */
SM_API SM_Bool SM_ZrtLinkSetReceiverCallback(SM_LinkPacketCallback callback, void* user);
SM_API SM_Bool SM_ZrtLinkSetEventCallback(SM_LinkEventCallback callback, void* user);
SM_API SM_Bool SM_ZrtLinkWritePacket(const void* payload, int32_t length, int32_t type, int32_t origin,
                                     int32_t flags);          /* queued; 0 while off, full or too long */
SM_API SM_Bool SM_ZrtLinkWriteEvent(double samplePosition, double sampleRate, const uint8_t* message,
                                    int32_t running);         /* four bytes; position -1: at once */

#ifdef __cplusplus
}
#endif

#endif
