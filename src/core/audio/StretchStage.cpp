/*
 * Produce passes source frames straight through while the stretcher is neutral; otherwise it feeds
 * them to the stretcher in kChunk pieces, copies each piece into the circular history_, and takes
 * the output. Replace builds a warmed stretcher on the UI thread and publishes it in pending_.
 * Apply adopts it on the audio thread, refills it from history_ with the input the old stretcher
 * still held, and returns the old one through retired_ for FreeRetired to delete.
 */
#include "StretchStage.h"

#include "DecodeFeeder.h"
#include "Stretcher.h"

#include <algorithm>

namespace {
// This caps a refill, which is why Replace warms each new stretcher for this many frames.
constexpr size_t kHistoryFrames = 8192;
}  // namespace

StretchStage::StretchStage()
    : stretch_(new Stretcher(0, 1.0)),
      history_(kHistoryFrames * 2, 0.0f),
      scratch_(size_t(kChunk) * 2, 0.0f)
{
}

StretchStage::~StretchStage()
{
    delete stretch_;
    // This deletes a stretcher that was built but never adopted.
    delete pending_.exchange(nullptr);
    FreeRetired();
}

void StretchStage::WarmFirst()
{
    stretch_->Warm(2 * kChunk);
}

// ---- UI thread ----

void StretchStage::Replace(float pitchSemitones, double rateFactor)
{
    FreeRetired();
    auto* next = new Stretcher(pitchSemitones, rateFactor);
    // A new stretcher takes up to the whole history at once when it is adopted.
    next->Warm(int(kHistoryFrames));
    // A stretcher still pending from an earlier Replace comes back from the exchange and is
    // deleted here, because the audio thread never took it.
    delete pending_.exchange(next, std::memory_order_acq_rel);
}

void StretchStage::FreeRetired()
{
    while (auto retired = retired_.Pop()) delete *retired;
}

// ---- audio thread ----

void StretchStage::Apply(float tempoPercent)
{
    AdoptPending();
    stretch_->SetTempo(tempoPercent);
}

void StretchStage::AdoptPending()
{
    if (!pending_.load(std::memory_order_acquire)) return;
    Stretcher* old = stretch_;
    // The old stretcher is queued before pending_ is cleared. A full queue of 8 therefore leaves
    // the new stretcher pending and the old one in use until a later call.
    if (!retired_.Push(old)) return;  // the UI thread frees the retired ones first
    Stretcher* next = pending_.exchange(nullptr, std::memory_order_acq_rel);
    next->SetTempo(old->Tempo());
    if (active_) {
        // Give the new stretcher what the old one held, so playback goes on where it was.
        const size_t held = std::min(size_t(old->PendingSourceFrames()), historyFill_);
        size_t from = (historyAt_ + kHistoryFrames - held) % kHistoryFrames;
        for (size_t left = held; left > 0;) {
            const size_t n = std::min(left, kHistoryFrames - from);
            next->Put(history_.data() + from * 2, int(n));
            from = (from + n) % kHistoryFrames;
            left -= n;
        }
    }
    stretch_ = next;
}

int StretchStage::Produce(DecodeFeeder& source, bool sourceEnded, float* out, int frames)
{
    const bool neutral = stretch_->Neutral();
    // When leaving the plain path, the stretcher and the history start empty at the current source
    // position.
    if (!neutral && !active_) {
        stretch_->Clear();
        historyFill_ = 0;
        active_ = true;
    }
    int produced = 0;
    while (produced < frames) {
        float* at = out + size_t(produced) * 2;
        if (!active_) {
            const size_t n = source.Read(at, size_t(frames - produced));
            if (n == 0) break;
            taken_ += double(n);
            produced += int(n);
            continue;
        }
        // Once the stretcher is draining, the source is never read again.
        if (stretch_->Draining()) {
            produced += stretch_->Drain(at, frames - produced);
            break;
        }
        produced += stretch_->Receive(at, frames - produced);
        if (produced == frames) break;
        // A neutral but active stretcher still owed output from before the change; the loop
        // switches to the plain path only after Receive came up short.
        if (neutral) {
            // Back to the plain path once the stretcher's output is used up.
            stretch_->Clear();
            active_ = false;
            continue;
        }
        const size_t n = source.Read(scratch_.data(), size_t(kChunk));
        if (n == 0) {
            // The source is empty only for now, so the buffer is returned short.
            if (!sourceEnded) break;
            // The end of the title: what the stretcher still owes, pushed out with silence.
            produced += stretch_->Drain(out + size_t(produced) * 2, frames - produced);
            break;
        }
        stretch_->Put(scratch_.data(), int(n));
        RememberInput(scratch_.data(), n);
        taken_ += double(n);
    }
    return produced;
}

void StretchStage::RememberInput(const float* frames, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        history_[historyAt_ * 2] = frames[i * 2];
        history_[historyAt_ * 2 + 1] = frames[i * 2 + 1];
        historyAt_ = (historyAt_ + 1) % kHistoryFrames;
    }
    // historyFill_ saturates at the history size, while historyAt_ wraps.
    historyFill_ = std::min(historyFill_ + count, kHistoryFrames);
}

double StretchStage::PendingFrames() const
{
    return active_ ? stretch_->PendingSourceFrames() : 0.0;
}

void StretchStage::Reset()
{
    stretch_->Clear();
    historyFill_ = 0;
    // active_ is kept, so the next Produce goes on along the same path.
    taken_ = 0;
}
