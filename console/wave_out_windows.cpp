// The wave output through the system's waveOut interface.
#include "console/wave_out.hpp"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace {

HWAVEOUT device = nullptr;
WAVEHDR loop{};

}  // namespace

void ready_wave_loop(std::uint8_t* samples, int count)
{
    stop_wave_loop();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = WAVE_SAMPLE_RATE;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = WAVE_SAMPLE_RATE;
    // A machine without a sound device fails here, and the tone is silent.
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        device = nullptr;
        return;
    }
    // Paused before the loop goes in, so that it waits for start_wave_loop.
    loop = WAVEHDR{};
    loop.lpData = reinterpret_cast<LPSTR>(samples);
    loop.dwBufferLength = static_cast<DWORD>(count);
    if (waveOutPause(device) != MMSYSERR_NOERROR
        || waveOutPrepareHeader(device, &loop, sizeof loop) != MMSYSERR_NOERROR) {
        waveOutClose(device);
        device = nullptr;
        return;
    }
    // The loop flags go on after preparing, which expects none. The count
    // is as good as endless: the loop ends when the gate closes.
    loop.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
    loop.dwLoops = 0xFFFFFFFF;
    if (waveOutWrite(device, &loop, sizeof loop) != MMSYSERR_NOERROR)
        stop_wave_loop();
}

void start_wave_loop()
{
    if (device != nullptr)
        waveOutRestart(device);
}

int wave_loop_played()
{
    if (device == nullptr)
        return -1;
    MMTIME position{};
    position.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device, &position, sizeof position) != MMSYSERR_NOERROR)
        return -1;
    // A device may answer in another unit than the one asked for; with one
    // byte a sample, bytes are samples.
    switch (position.wType) {
    case TIME_SAMPLES:
        return static_cast<int>(position.u.sample);
    case TIME_BYTES:
        return static_cast<int>(position.u.cb);
    case TIME_MS:
        return static_cast<int>(static_cast<std::int64_t>(position.u.ms) * WAVE_SAMPLE_RATE / 1000);
    default:
        return -1;
    }
}

void stop_wave_loop()
{
    if (device == nullptr)
        return;
    // Reset hands the buffer back at once, so it can be unprepared.
    waveOutReset(device);
    waveOutUnprepareHeader(device, &loop, sizeof loop);
    waveOutClose(device);
    device = nullptr;
}
