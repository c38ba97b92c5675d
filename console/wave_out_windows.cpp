// The wave output through the system's waveOut interface.
#include "console/wave_out.hpp"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace {

HWAVEOUT device = nullptr;

// Blocks go round the headers in order, and the device plays and hands
// them back in the order given, so the oldest held is the next to return.
WAVEHDR headers[WAVE_BLOCKS_HELD];
int next_header = 0;
int held = 0;

WAVEHDR& oldest_held() { return headers[(next_header - held + WAVE_BLOCKS_HELD) % WAVE_BLOCKS_HELD]; }

void take_back_played()
{
    while (held > 0) {
        WAVEHDR& oldest = oldest_held();
        // The device's own thread sets the flag.
        if ((static_cast<const volatile DWORD&>(oldest.dwFlags) & WHDR_DONE) == 0)
            return;
        waveOutUnprepareHeader(device, &oldest, sizeof oldest);
        --held;
    }
}

}  // namespace

bool open_wave_out()
{
    close_wave_out();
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
        return false;
    }
    return true;
}

bool queue_wave_block(const std::uint8_t* samples, int count)
{
    if (device == nullptr)
        return false;
    take_back_played();
    if (held == WAVE_BLOCKS_HELD)
        return false;
    WAVEHDR& header = headers[next_header];
    header = WAVEHDR{};
    // The device only reads the samples; the header's type has no const.
    header.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(samples));
    header.dwBufferLength = static_cast<DWORD>(count);
    if (waveOutPrepareHeader(device, &header, sizeof header) != MMSYSERR_NOERROR)
        return false;
    if (waveOutWrite(device, &header, sizeof header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device, &header, sizeof header);
        return false;
    }
    next_header = (next_header + 1) % WAVE_BLOCKS_HELD;
    ++held;
    return true;
}

int wave_blocks_held()
{
    if (device == nullptr)
        return 0;
    take_back_played();
    return held;
}

void close_wave_out()
{
    if (device == nullptr)
        return;
    // Reset hands every block back at once, so each can be unprepared.
    waveOutReset(device);
    take_back_played();
    waveOutClose(device);
    device = nullptr;
    next_header = 0;
    held = 0;
}
