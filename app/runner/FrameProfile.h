#pragma once
// Times of the frames of a run, in microseconds, and what the summary reports of them.
#include <vector>

class FrameProfile {
  public:
    struct Stats {
        double median = 0;
        double p95 = 0;
        double max = 0;
    };

    void Add(double micros) { samples_.push_back(micros); }
    int count() const { return static_cast<int>(samples_.size()); }
    // Nearest-rank percentiles of the samples (all zero when there are none).
    Stats Compute() const;

    // The most memory the process has held resident so far, in kilobytes.
    static long PeakRssKb();

  private:
    std::vector<double> samples_;
};
