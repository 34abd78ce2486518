#pragma once

// Time restriction rules: small objects that say whether a date-time is acceptable
// ("valid"), whether the rule has expired for good, when it next becomes valid and how long it
// stays valid. Fixed comparisons and no-earlier/no-later bounds, absolute or relative to an
// event start time that the owning VuTimeRestrictionGroup writes before every evaluation, and
// recurring periods ([start, start + on) of every on + off period from an anchor).
// Plain objects, main thread. Trap: a relative rule reads eventStartTime, so evaluate it only
// through its group (or set eventStartTime yourself first).

#include <cstdint>

#include "core/collections/IRestriction.h"
#include "core/math/VuMathTools.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"

namespace Hexling::Core::Time {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::Math::MathOperator;

// Date-time arithmetic that never throws: results are clamped to the representable range.
DateTime AddClamped(DateTime time, TimeSpan span);
// The earlier and later of two date-times; equal ones give the first, a none side gives the other.
DateTime EarlierOf(DateTime a, DateTime b);
DateTime LaterOf(DateTime a, DateTime b);

class ITimeRestriction : public Hexling::Core::IRestriction<DateTime> {
public:
    virtual void SetEventStartTime(DateTime eventStartTime) = 0; // written by the group before evaluating
    virtual bool IsTimeExpired(DateTime time) const = 0;               // expired for good
    virtual DateTime GetNextValidTime(DateTime fromTime) const = 0;    // none when there is none
    virtual TimeSpan GetRemainingValidTime(DateTime time) const = 0;   // zero when none or not valid
};

class INoEarlierThanTimeRestriction : public virtual ITimeRestriction {
public:
    virtual DateTime comparisonTime() const = 0;
};

class INoLaterThanTimeRestriction : public virtual ITimeRestriction {
public:
    virtual DateTime comparisonTime() const = 0;
};

// t op T on ticks. An operator outside the five known values is refused at creation (logged)
// and the rule then accepts no time.
class TRFixedComparison : public virtual ITimeRestriction {
public:
    TRFixedComparison(MathOperator comparisonOperator, DateTime comparisonTime);

    bool CanUseItem(const DateTime& time) const override;
    void SetEventStartTime(DateTime value) override { m_eventStartTime = value; }
    bool IsTimeExpired(DateTime) const override { return false; }
    DateTime GetNextValidTime(DateTime) const override { return DateTime::None(); }
    TimeSpan GetRemainingValidTime(DateTime) const override { return TimeSpan::Zero(); }

    virtual DateTime comparisonTime() const { return m_comparisonTime; }
    MathOperator comparisonOperator() const { return m_comparisonOperator; }
    DateTime eventStartTime() const { return m_eventStartTime; }

protected:
    DateTime m_comparisonTime;

private:
    MathOperator m_comparisonOperator;
    bool m_operatorKnown;
    DateTime m_eventStartTime;
};

// t op (eventStartTime + offset).
class TRRelativeComparison : public TRFixedComparison {
public:
    TRRelativeComparison(MathOperator comparisonOperator, TimeSpan offset);
    DateTime comparisonTime() const override { return AddClamped(eventStartTime(), m_offset); }
    TimeSpan offset() const { return m_offset; }

private:
    TimeSpan m_offset;
};

class TRNoEarlierThan : public TRFixedComparison, public INoEarlierThanTimeRestriction {
public:
    explicit TRNoEarlierThan(DateTime time);
    DateTime comparisonTime() const override { return TRFixedComparison::comparisonTime(); }
    DateTime GetNextValidTime(DateTime fromTime) const override;  // T when fromTime < T
};

class TRNoLaterThan : public TRFixedComparison, public INoLaterThanTimeRestriction {
public:
    explicit TRNoLaterThan(DateTime time);
    DateTime comparisonTime() const override { return TRFixedComparison::comparisonTime(); }
    bool IsTimeExpired(DateTime time) const override;            // time > T
    TimeSpan GetRemainingValidTime(DateTime time) const override;  // T - time while time <= T
};

class TRNoEarlierThanRelative : public TRRelativeComparison, public INoEarlierThanTimeRestriction {
public:
    explicit TRNoEarlierThanRelative(TimeSpan offset);
    DateTime comparisonTime() const override { return TRRelativeComparison::comparisonTime(); }
    DateTime GetNextValidTime(DateTime fromTime) const override;
};

class TRNoLaterThanRelative : public TRRelativeComparison, public INoLaterThanTimeRestriction {
public:
    explicit TRNoLaterThanRelative(TimeSpan offset);
    DateTime comparisonTime() const override { return TRRelativeComparison::comparisonTime(); }
    bool IsTimeExpired(DateTime time) const override;
    TimeSpan GetRemainingValidTime(DateTime time) const override;
};

// Valid in [start, start + on) of every period of length on + off counted from the anchor.
class TRRecurringPeriod : public virtual ITimeRestriction {
public:
    TRRecurringPeriod(DateTime periodStartDate, TimeSpan periodOnTime, TimeSpan periodOffTime);

    bool CanUseItem(const DateTime& time) const override;
    void SetEventStartTime(DateTime value) override { m_eventStartTime = value; }
    bool IsTimeExpired(DateTime) const override { return false; }
    TimeSpan GetRemainingValidTime(DateTime time) const override;
    DateTime GetNextValidTime(DateTime fromTime) const override;

    virtual DateTime periodStartDate() const { return m_periodStartDate; }
    virtual DateTime GetPeriodStartForDate(DateTime date) const;  // none before the anchor
    virtual DateTime GetPeriodEndForDate(DateTime date) const;    // none at or before the anchor

    TimeSpan periodOnTime() const { return m_periodOnTime; }
    TimeSpan periodOffTime() const { return m_periodOffTime; }
    TimeSpan periodDuration() const { return m_periodOnTime + m_periodOffTime; }
    DateTime eventStartTime() const { return m_eventStartTime; }

protected:
    DateTime m_periodStartDate;

private:
    TimeSpan m_periodOnTime;
    TimeSpan m_periodOffTime;
    DateTime m_eventStartTime;
};

// A recurring period anchored at eventStartTime + offset.
class TRRecurringPeriodRelative : public TRRecurringPeriod {
public:
    TRRecurringPeriodRelative(TimeSpan offset, TimeSpan periodOnTime, TimeSpan periodOffTime);
    DateTime periodStartDate() const override { return AddClamped(eventStartTime(), m_offset); }
    TimeSpan offset() const { return m_offset; }

private:
    TimeSpan m_offset;
};

}  // namespace Hexling::Core::Time
