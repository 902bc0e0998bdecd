# What the golden frames are: the beats of beats.txt rendered at one size and frame rate, so that every
# frame has exactly the state the show gives it (the frames between kept ones carry state forward), and
# the tolerance a new frame must keep to. Sourced by golden_frames.sh and scripts/update-golden.
golden_size=320x240
golden_fps=10
golden_mean=0.25    # mean difference of one colour channel, 0 … 255
golden_largest=64   # largest difference of one channel
golden_ssim=0.99    # structural similarity of the luma, at least

golden_beats() {
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/beats.txt" | awk 'NF { print $1 }' | paste -sd, -
}
