#pragma once

namespace Kinetra::detail {

// Marks a decorating input as being read for the length of a scope. An input that is reached
// again while it is being read (a decorator that wraps itself, directly or through another
// decorator) finds the mark set and reads as no input instead of recursing.
class ReadScope {
public:
    explicit ReadScope(bool& reading) : reading_(reading), entered_(!reading) { reading_ = true; }
    ~ReadScope() {
        if (entered_) reading_ = false;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    // False when the input was already being read: the caller answers "no input".
    bool Entered() const { return entered_; }

private:
    bool& reading_;
    bool entered_;
};

} // namespace Kinetra::detail
