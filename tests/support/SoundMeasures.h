#pragma once

// Measures of recorded sound for tests: how loud, how it spreads over
// frequency and time, and how far apart two sounds are to the ear, roughly.

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <vector>

namespace qm::test {

/// The largest absolute sample.
inline float PeakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

/// One channel of interleaved samples.
inline std::vector<float> ChannelOf(std::span<const float> interleaved, int channels, int channel) {
    std::vector<float> out;
    out.reserve(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size();
         i += static_cast<std::size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

/// In-place radix-2 FFT; the size must be a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

/// How a sound looks to the ear, coarsely: its long-term spectrum in bands
/// a third of an octave wide from 63 Hz up, and its loudness over time in
/// frames of `kHop` samples, both in dB below their own maximum and floored
/// at −60 dB, so neither the level nor the phase of the noise in it counts.
struct SoundPrint {
    static constexpr int kFrame = 1024;
    static constexpr int kHop = 256;
    static constexpr double kFloor = -60.0;

    std::vector<double> spectrum;  ///< dB per band
    std::vector<double> envelope;  ///< dB per hop

    static SoundPrint Of(std::span<const float> samples, int sampleRate) {
        SoundPrint print;
        const double nyquist = sampleRate / 2.0;
        std::vector<double> edges;
        for (double f = 56.0; f < nyquist * 0.9; f *= std::pow(2.0, 1.0 / 3.0)) edges.push_back(f);
        if (edges.size() < 2 || samples.empty()) return print;  // nothing to measure
        std::vector<double> bands(edges.size() - 1, 0.0);
        const std::size_t count = samples.size();
        for (std::size_t start = 0; start < count; start += kHop) {
            std::vector<std::complex<double>> frame(kFrame);
            double energy = 0.0;
            for (int i = 0; i < kFrame; ++i) {
                const std::size_t at = start + static_cast<std::size_t>(i);
                const double v = at < count ? static_cast<double>(samples[at]) : 0.0;
                const double window = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / (kFrame - 1));
                frame[static_cast<std::size_t>(i)] = v * window;
                if (i < kHop) energy += v * v;
            }
            print.envelope.push_back(energy / kHop);
            Fft(frame);
            for (int bin = 1; bin < kFrame / 2; ++bin) {
                const double f = bin * static_cast<double>(sampleRate) / kFrame;
                const auto band = std::upper_bound(edges.begin(), edges.end(), f) - edges.begin() - 1;
                if (band >= 0 && band < static_cast<long>(bands.size()))
                    bands[static_cast<std::size_t>(band)] += std::norm(frame[static_cast<std::size_t>(bin)]);
            }
        }
        print.spectrum = ToDecibels(bands);
        print.envelope = ToDecibels(print.envelope);
        return print;
    }

    /// Mean absolute difference in dB of the spectra.
    static double SpectrumDistance(const SoundPrint& a, const SoundPrint& b) {
        return MeanGap(a.spectrum, b.spectrum);
    }
    /// Mean absolute difference in dB of the envelopes, the shorter one
    /// continued in silence: a long sound and a short one differ by their tails.
    static double EnvelopeDistance(const SoundPrint& a, const SoundPrint& b) {
        return MeanGap(a.envelope, b.envelope);
    }

private:
    static std::vector<double> ToDecibels(const std::vector<double>& powers) {
        const double top = *std::max_element(powers.begin(), powers.end());
        std::vector<double> out;
        for (double p : powers)
            out.push_back(top > 0.0 && p > 0.0 ? std::max(kFloor, 10.0 * std::log10(p / top)) : kFloor);
        return out;
    }
    static double MeanGap(const std::vector<double>& a, const std::vector<double>& b) {
        const std::size_t n = std::max(a.size(), b.size());
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = i < a.size() ? a[i] : kFloor, y = i < b.size() ? b[i] : kFloor;
            sum += std::fabs(x - y);
        }
        return n ? sum / static_cast<double>(n) : 0.0;
    }
};

}  // namespace qm::test
