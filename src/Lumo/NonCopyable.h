#ifndef LUMO_NONCOPYABLE_H
#define LUMO_NONCOPYABLE_H

namespace lumo {

// The base of objects that own what they hold (a device, a file, threads, a
// world): a copy would share it or give it back twice. Neither copied nor
// moved; derive privately.
class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};

} // namespace lumo

#endif
