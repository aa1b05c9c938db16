# The template gallery draws its shadow as a picture; the learner must see the shadow
# the engine itself would draw. A self-test row photographs the gallery with the
# picture and with the engine's own shadow in its place; every band round the box,
# where the shadow falls, must match in both photographs to within a few steps.
source "$(dirname "$0")/lib.sh"
fresh_home
shadow_photos "the gallery draws its shadow as a picture of the dialogs' own shadow" gallery-shadow "the gallery"
finish
