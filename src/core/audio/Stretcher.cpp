#include "Stretcher.h"

#include "AudioDecoder.h"

#include <soundtouch/SoundTouch.h>

#include <vector>

Stretcher::Stretcher(float pitchSemitones, float rateHz, int sourceRate)
    : Pitch(pitchSemitones),
      Rate(rateHz),
      RateRatio(rateHz > 0 ? double(rateHz) / sourceRate : 1.0),
      touch_(std::make_unique<soundtouch::SoundTouch>())
{
    touch_->setSampleRate(AudioDecoder::kEngineRate);
    touch_->setChannels(2);
    touch_->setPitchSemiTones(double(Pitch));
    touch_->setRate(RateRatio);
}

Stretcher::~Stretcher() = default;

void Stretcher::Warm(int frames)
{
    std::vector<float> silence(size_t(frames) * 2, 0.0f);
    touch_->setTempoChange(50);
    touch_->putSamples(silence.data(), uint(frames));
    touch_->setTempoChange(-50);
    touch_->putSamples(silence.data(), uint(frames));
    touch_->flush();
    touch_->clear();
    touch_->setTempoChange(double(tempo_));
}

void Stretcher::SetTempo(float percent)
{
    if (percent == tempo_) return;
    tempo_ = percent;
    touch_->setTempoChange(double(percent));
}

double Stretcher::PendingSourceFrames() const
{
    return double(touch_->numUnprocessedSamples()) +
           double(touch_->numSamples()) * SourcePerOutput();
}

void Stretcher::Put(const float* frames, int count)
{
    touch_->putSamples(frames, uint(count));
}

int Stretcher::Receive(float* out, int frames)
{
    return int(touch_->receiveSamples(out, uint(frames)));
}

void Stretcher::Flush()
{
    touch_->flush();
}

void Stretcher::Clear()
{
    touch_->clear();
}
