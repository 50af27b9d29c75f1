#pragma once

namespace harvex
{

/**
    The note transforms of the performance chain. Each takes one item and writes a new one into
    storage its caller owns (the players keep their items as members), so that nothing on the audio
    thread copies a large item onto the stack or allocates.
*/
class Transform
{
public:
    virtual ~Transform() = default;
};

class NoteTransform : public Transform
{
};

} // namespace harvex
