// morvena-sounds: writes the program's sounds, all made here from simple synthesis:
//   init.wav       a soft bell chord, the browser's greeting
//   mridanga.wav   about 25 s of a two-headed drum keeping a steady cycle, under the intro's sūtras
//   thunder1.wav … thunder5.wav   a crack and a rolling rumble, one for each lightning strike
// Usage: morvena-sounds <output folder>
// The output is the same on every run (fixed seeds), 16-bit mono PCM at 22050 Hz.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

void put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Scales the sound to `peak` of full scale and writes it as a WAV file; the file is written under
// a temporary name and renamed, so a failed run leaves no half-written sound.
bool writeWav(const std::filesystem::path& path, Samples s, double peak)
{
    double max = 1e-9;
    for (double v : s)
        max = std::max(max, std::abs(v));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    const std::filesystem::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write("RIFF", 4);
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);         // PCM
        put16(out, 1);         // mono
        put32(out, kRate);
        put32(out, kRate * 2); // byte rate
        put16(out, 2);         // block align
        put16(out, 16);        // bits
        out.write("data", 4);
        put32(out, dataBytes);
        for (double v : s) {
            const double scaled = std::clamp(v / max * peak, -1.0, 1.0) * 32767.0;
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(scaled))));
        }
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Adds a decaying partial: frequency gliding from f0 to f1, amplitude a, decay time constant tau.
void partial(Samples& s, double start, double f0, double f1, double a, double tau, double length)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto n = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f1 + (f0 - f1) * std::exp(-t / 0.04);
        phase += 2 * kPi * f / kRate;
        const double attack = std::min(1.0, t / 0.002);
        s[first + i] += a * attack * std::exp(-t / tau) * std::sin(phase);
    }
}

void noiseBurst(Samples& s, double start, double a, double tau, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-1, 1);
    const auto first = static_cast<std::size_t>(start * kRate);
    double lp = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * kRate) && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        lp += 0.35 * (u(rng) - lp);
        s[first + i] += a * std::exp(-t / tau) * lp;
    }
}

Samples bell()
{
    Samples s(static_cast<std::size_t>(1.6 * kRate), 0.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        partial(s, 0.06 * i, notes[i], notes[i], 1.0 / (i + 1.2), 0.45, 1.5);
        partial(s, 0.06 * i, notes[i] * 2.76, notes[i] * 2.76, 0.15, 0.12, 1.0);
    }
    return s;
}

// The drum: the left head gives a low boom whose pitch sinks (tha), the right head a ringing
// tone with its overtones (na, ta); dhi sounds both. One cycle of eight beats, varied every
// fourth cycle, at 112 beats a minute.
Samples mridanga(double seconds)
{
    Samples s(static_cast<std::size_t>(seconds * kRate), 0.0);
    std::mt19937 rng(20261212);
    auto tha = [&](double t, double a) {
        partial(s, t, 150, 78, a, 0.28, 1.0);
        noiseBurst(s, t, 0.3 * a, 0.01, rng);
    };
    auto na = [&](double t, double a) {
        partial(s, t, 310, 310, a, 0.35, 1.2);
        partial(s, t, 620, 620, 0.45 * a, 0.22, 0.8);
        partial(s, t, 930, 930, 0.25 * a, 0.15, 0.6);
        noiseBurst(s, t, 0.2 * a, 0.006, rng);
    };
    auto ta = [&](double t, double a) {
        partial(s, t, 440, 430, 0.6 * a, 0.06, 0.3);
        noiseBurst(s, t, 0.5 * a, 0.008, rng);
    };
    const double beat = 60.0 / 112;
    // 0 rest, 1 tha, 2 na, 3 ta, 4 dhi (tha + na)
    const int cycle[2][16] = {{4, 0, 2, 3, 1, 0, 2, 0, 4, 0, 2, 3, 1, 3, 2, 0},
                              {4, 3, 2, 3, 4, 3, 2, 3, 1, 2, 3, 2, 4, 0, 4, 0}};
    int c = 0;
    for (double t = 0.05; t < seconds - 1.2; ++c) {
        const int* pattern = cycle[c % 4 == 3 ? 1 : 0];
        for (int k = 0; k < 16 && t < seconds - 1.2; ++k, t += beat / 2) {
            const double accent = (k % 4 == 0) ? 1.0 : 0.7;
            switch (pattern[k]) {
            case 1: tha(t, accent); break;
            case 2: na(t, accent); break;
            case 3: ta(t, accent); break;
            case 4: tha(t, accent), na(t, accent); break;
            default: break;
            }
        }
    }
    // The last stroke rings out.
    const double end = seconds - 1.15;
    tha(end, 1.0);
    na(end, 1.0);
    return s;
}

// Thunder: a sharp crack, then low rumbling noise that swells and dies away in a few rolls.
Samples thunder(int k)
{
    std::mt19937 rng(static_cast<std::uint32_t>(7919 * k + 17));
    std::uniform_real_distribution<double> u(-1, 1);
    const double seconds = 2.6 + 0.45 * k;
    Samples s(static_cast<std::size_t>(seconds * kRate), 0.0);
    double lp1 = 0, lp2 = 0, crackLp = 0;
    const double rolls = 2 + k % 3;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = u(rng);
        lp1 += 0.02 * (n - lp1);
        lp2 += 0.05 * (lp1 - lp2);
        crackLp += 0.6 * (n - crackLp);
        const double swell = 0.6 + 0.4 * std::sin(2 * kPi * rolls * t / seconds + k);
        const double body = std::min(1.0, t / 0.15) * std::exp(-t / (0.35 * seconds)) * swell;
        const double crack = std::exp(-t / 0.05) * 0.5;
        s[i] = 6 * lp2 * body + crack * crackLp;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvena-sounds <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = writeWav(out / "init.wav", bell(), 0.6);
    ok = writeWav(out / "mridanga.wav", mridanga(25.0), 0.8) && ok;
    for (int k = 1; k <= 5; ++k)
        ok = writeWav(out / ("thunder" + std::to_string(k) + ".wav"), thunder(k), 0.9) && ok;
    if (!ok) {
        std::fprintf(stderr, "morvena-sounds: could not write the sounds into %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
