#pragma once

// What every stage is prepared with. A stage designs both channels whatever the bus, so a host
// that hands a mono-prepared instance a second channel never reaches an unprepared filter.
struct StageSetup
{
    double sampleRate = 44100.0;
    int numChannels = 2;
    int maximumBlockSize = 0;
};
