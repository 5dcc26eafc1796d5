// TTimeDomain: the unit in which a time value is measured: musical ticks through a tempo interface,
// or a linear unit with a seconds-per-unit factor (seconds, frame formats, film, samples).
#pragma once

#include <cstdint>

#include "frame/base/fref.h"

class FArchive;
class FAttributes;
class TTempoTrack;
class TSignatureTrack;

// A value member of whoever holds a time; it retains the interfaces of a musical domain. Used on
// the holder's thread.
class TTimeDomain {
public:
    enum Kind : int32_t {
        kMusical = 0,
        kSeconds = 1,
        kFrames24 = 2,
        kFrames25 = 3,
        kFrames2997 = 4,
        kFrames30 = 5,
        kFrames2997Drop = 6,
        kFrames30Drop = 7,
        kFilm16 = 8,
        kFilm35 = 9,
        kSamples = 10,
    };
    static constexpr int32_t kKindCount = 11;

    // The translated name of a kind as the time format choice shows it ("Bars+Beats", "Seconds",
    // "25 fps", ...); empty for a kind outside 0 to 10.
    static const char* getKindName(int32_t kind);
    // Seconds per unit of a linear kind; 0 for the musical kind, samples and unknown kinds.
    static double getKindFactor(int32_t kind);
    // The samples domain at a sample rate (a rate of 0 or less counts as 1 Hz).
    static TTimeDomain samples(double rate);

    // Seconds.
    TTimeDomain();
    // A linear domain of a kind with its seconds-per-unit factor.
    TTimeDomain(int32_t kind, double factor);
    // A musical domain (both interfaces retained; either may be null).
    TTimeDomain(TTempoTrack* tempo, TSignatureTrack* signature);
    TTimeDomain(const TTimeDomain& other);
    TTimeDomain& operator=(const TTimeDomain& other) { return assign(other); }
    ~TTimeDomain();

    // The one shared seconds domain.
    static const TTimeDomain& seconds();

    TTimeDomain& assign(const TTimeDomain& other);
    // Linear: samples take 1 / rate, the frame and film kinds their unit length, seconds 1. The
    // musical kind and kinds outside 0 to 10 become seconds.
    void setKind(int32_t kind, double rate = 0.0);
    void setMusical(TTempoTrack* tempo, TSignatureTrack* signature);

    int32_t getKind() const { return kind_; }
    bool isMusical() const { return kind_ == kMusical; }
    double getFactor() const { return factor_; }
    TTempoTrack* getTempoTrack() const { return tempo_.get(); }
    TSignatureTrack* getSignatureTrack() const { return signature_.get(); }

    // Same kind and same factor (linear) or same interfaces (musical).
    bool isEqual(const TTimeDomain& other) const;
    bool operator==(const TTimeDomain& other) const { return isEqual(other); }

    // The value of this domain expressed in the target, through seconds. 0 and equal domains give
    // the value unchanged; a musical domain without tempo interface converts as seconds.
    double convertValue(double value, const TTimeDomain& target) const;
    double toSeconds(double value) const;
    double fromSeconds(double seconds) const;
    // A value given in another domain, expressed in this one.
    double getValueOf(double value, const TTimeDomain& from) const { return from.convertValue(value, *this); }

    // Binary: 32-bit kind, then for a linear kind the double factor. A musical domain stores only
    // its kind: its interfaces are those of the project that reads it, bound when the node joins
    // its root.
    bool write(FArchive& archive) const;
    bool read(FArchive& archive);
    // Nested attributes under the key: "Type" and "Period".
    bool store(FAttributes& attributes, const char* key) const;
    bool restore(FAttributes& attributes, const char* key);

private:
    void releaseInterfaces();

    int32_t kind_ = kSeconds;
    double factor_ = 1.0;
    FRef<TTempoTrack> tempo_;
    FRef<TSignatureTrack> signature_;
};
