#pragma once

#include "cam/CamProfile.h"

#include <vector>

namespace cam {

// The segment rules of a profile: segments are replaced, inserted and deleted with their points
// generated and pointTotal kept equal to the sum of their point counts, and the chain kept, each
// segment starting at the master and slave end of the one before it. A refused change leaves the
// profile as it was.
class ProfileEditor
{
public:
    enum class Result {
        Done,
        UnknownShape,    // the curve shape is none of the five names
        InvalidRange,    // see Generation::InvalidRange; also a master position beyond 32 bits
        MissingValues,   // an "Array" segment without enough values
        StepOutOfRange,  // two consecutive points would differ by more than a 16-bit step
        NoSuchSegment,   // the index is not a segment (for an insert: not a place in the chain)
        TooManySegments, // an insert into a profile of 16 segments
    };
    enum class Deletion {
        Deleted,
        DeletedSuccessorKept, // deleted; the following segment stays as it was, for the user to reset
        SuccessorRefused,     // nothing changed: the following segment cannot start where the deleted one did
        NoSuchSegment,
    };

    explicit ProfileEditor(CCamProfile& profile);

    // Generates a segment from values (master and slave start and end, master step, curve shape;
    // an "Array" takes arrayValues, or, when replacing without them, the old segment's points) and
    // puts it at index: in place of the segment there, or inserted before it (index equal to the
    // number of segments appends). The stored curve shape is the shape's English name.
    Result UpdateSegment(int index, const CCamSegment& values, bool insert,
                         const std::vector<int>* arrayValues = nullptr);

    // After the segment at index has changed: the next segment starts at its master and slave end
    // (keeping its master length; an "Array" keeps its other values) and is generated again, and
    // every later segment moves to start at the master end of the one before it.
    Result ChainFollowing(int index);

    // Regenerates the segment after index with slaveStart as its slave start ("Array": first value
    // replaced, the others kept); refused when its steps no longer fit. Done when index is the
    // last segment. The check made before the slave end of the segment at index is changed.
    Result SetNextSlaveStart(int index, int slaveStart);

    // Deletes the segment at index. The following segment is rebuilt to start where the deleted
    // one started (master start, master start + its own length, slave start); when that is refused
    // the deletion is refused too, unless keepSuccessorWhenRefused is set, in which case the
    // following segment stays as it was. Later segments then move up in master position.
    Deletion DeleteSegment(int index, bool keepSuccessorWhenRefused);

private:
    // Moves the segments from index on so that each starts at the master end of the one before,
    // the first of them at firstStart, each keeping its length. False (nothing moved) when a
    // position would leave 32 bits.
    bool ShiftMasters(int index, int firstStart);
    // The next segment restarted at master start and slave start, with its length and shape.
    Result RestartSegment(int index, qint64 masterStart, int slaveStart);
    int SegmentCount() const;

    CCamProfile& m_profile;
};

} // namespace cam
