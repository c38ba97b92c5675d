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

void play_wave_loop(std::uint8_t* samples, int count)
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
    loop = WAVEHDR{};
    loop.lpData = reinterpret_cast<LPSTR>(samples);
    loop.dwBufferLength = static_cast<DWORD>(count);
    if (waveOutPrepareHeader(device, &loop, sizeof loop) != MMSYSERR_NOERROR) {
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
