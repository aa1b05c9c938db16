# A message dialog draws its shadow as a picture as the gallery does (see
# gallery_shadow_test.sh): photographed with the picture and with the engine's own
# shadow, the bands round the box must match to within a few steps.
source "$(dirname "$0")/lib.sh"
fresh_home
shadow_photos "a dialog takes its shadow from the picture, one too small for the picture from the engine" dialog-shadow "the message"
finish
