/*
 * Routes a note to the renderer of its instrument, passing the timing context and output buffer
 * through unchanged. The drum and pitched renderers share one signature, apart from the extra
 * argument for hats.
 */
#include "voice.h"

#include "drums.h"
#include "synths.h"

namespace soundtrack {

void renderNote(Instrument instrument, const Note& note, const VoiceContext& context, StereoBuffer& out) {
    // There is no default label, so a compiler can warn when a new Instrument has no case here; a
    // value outside the enumeration would render nothing.
    switch (instrument) {
    case Instrument::Kick:
        return renderKick(note, context, out);
    case Instrument::Snare:
        return renderSnare(note, context, out);
    case Instrument::Clap:
        return renderClap(note, context, out);
    case Instrument::ClosedHat:
        // Closed and open hats share one renderer and differ only in this last argument.
        return renderHat(note, context, out, 0.035f);
    case Instrument::OpenHat:
        return renderHat(note, context, out, 0.2f);
    case Instrument::Crash:
        return renderCrash(note, context, out);
    case Instrument::Impact:
        return renderImpact(note, context, out);
    case Instrument::Tom:
        return renderTom(note, context, out);
    case Instrument::Riser:
        return renderRiser(note, context, out);
    case Instrument::Bass:
        return renderBass(note, context, out);
    case Instrument::Acid:
        return renderAcid(note, context, out);
    case Instrument::Pad:
        return renderPad(note, context, out);
    case Instrument::Lead:
        return renderLead(note, context, out);
    case Instrument::Pluck:
        return renderPluck(note, context, out);
    case Instrument::Stab:
        return renderStab(note, context, out);
    }
}

} // namespace soundtrack
