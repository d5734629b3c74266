"""The keyboard-driven framework character the demo scenes share: its input (id 3), gravity,
rays, the digital walk and the variable jump, and the animated sprite that shows it."""

HALF_WIDTH, HALF_HEIGHT = 0.4, 0.8


def _ray(x, y):
    return {"extent": [x, y]}


def components():
    """The character's own components; a demo appends what it adds (health, inventory)."""
    w, h = HALF_WIDTH, HALF_HEIGHT
    return [
        {"id": 3, "type": "Kinetra::StandardInput"},
        {"type": "Kinetra::Gravity"},
        {"type": "Kinetra::BaseCollisions"},
        {"type": "Kinetra::Character", "fields": {
            "input": {"ref": 3},
            "feetColliders": [_ray(-w + 0.1, -h), _ray(0, -h), _ray(w - 0.1, -h)],
            "leftColliders": [_ray(-w, y) for y in (-h + 0.3, 0, h - 0.3)],
            "rightColliders": [_ray(w, y) for y in (-h + 0.3, 0, h - 0.3)],
            "headColliders": [_ray(-w + 0.1, h), _ray(w - 0.1, h)],
        }},
        {"type": "Kinetra::GroundMovement", "fields": {
            "movementType": "GroundMovement_Digital", "movementData": [{"floatValue": 4}]}},
        {"type": "Kinetra::AirMovement", "fields": {
            "movementType": "AirMovement_Variable",
            "movementData": [{"floatValue": v} for v in (4, 0.75, 2.5, 0.25, 1.5, 0.1)] + [{}, {}]}},
    ]


def sprite():
    """The child that draws the character, its feet at the character's feet."""
    return {
        "name": "Sprite", "position": [0, -HALF_HEIGHT, 0], "scale": [1.6, 1.6, 1],
        "components": [
            {"type": "Host::SpriteRenderer", "fields": {"sprite": "sample/sprites/hero_0", "sortingOrder": 5}},
            {"type": "Host::Animator", "fields": {"controller": "sample/demo_hero"}},
            {"type": "Kinetra::RovantAnimationBridge_2D"},
            {"type": "Kinetra::EngraSpriteDirectionFacer"},
        ],
    }
