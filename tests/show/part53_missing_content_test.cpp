// The bird scene over an archive that holds only the start-up's effects: none of its documents, its
// overlay effect or its scene effects. Every missing lookup is skipped: the part starts, plays its
// frames with and without the overlay, and draws nothing.

#include "show_frames.h"

#include "show/part53.h"

#include <gtest/gtest.h>

TEST(Part53WithoutContent, StartsAndPlaysWithoutDrawing) {
    ShowFrames show;
    ASSERT_EQ(show.initCode(), 0);
    ASSERT_TRUE(show.add(new VAREVOZAZ::EFFECT::Part53, 264.0f, 328.0f));
    for (float beat : {270.0f, 312.25f}) {
        ASSERT_TRUE(show.renderAt(beat, "part53_without_content"));
        const Picture picture = show.colourTarget();
        EXPECT_EQ(picture.mean(0, 0, picture.width, picture.height()).brightest(), 0.0) << "beat " << beat;
    }
}
