#pragma once
// A progress gauge that a long operation moves: a maximum and a position between 0 and it.

namespace quillon {

class Gauge {
public:
    virtual ~Gauge() = default;
    virtual void SetMaxValue(int value) = 0;
    virtual void SetProgress(int value) = 0;
};

}  // namespace quillon
