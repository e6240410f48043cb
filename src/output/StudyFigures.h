#pragma once
// From analysed series to the inputs of the journal figures: a series' profile,
// actogram and periodogram, and a study's group profiles, cosinor clock and acrophase
// forest. Pure functions; the writers (ProfileFigure.h and the others) draw them.
//
// Method. A series' cosinor band needs the covariance of (M, β, γ): V = s² (XᵀX)⁻¹,
// s the fit's residual SD and X the model matrix (1, cos wt, sin wt) over the times of the
// series' non-missing values, scaled by n / m when the fit took n values and the series
// holds m (a plain file's averaged cycle stands for its n / m cycles; exact when the
// fitted cycles share their clock times). The band's critical value is Student's t at
// 0.975 on n − 3 (Bingham et al. 1982). A subject's joint region on the clock is
// 2 F(0.95; 2, n − 3) times the (β, γ) block of V. A group's mean is the population-mean
// cosinor (FitPopulationCosinor) of its k subjects; its region is 2 (k − 1) / (k (k − 2))
// F(0.95; 2, k − 2) times the subjects' sample covariance of (β, γ), its band t(0.975;
// k − 1) times the standard error of the mean curve, from the subjects' covariance of
// (M, β, γ) over k. A profile with several cycles shows each clock position's mean over
// the cycles with its standard error; a group profile each hour's mean of the subjects'
// hourly means with the standard error across subjects.

#include "analysis/CosinorFit.h"
#include "analysis/PopulationPools.h"
#include "output/AcrophaseForestFigure.h"
#include "output/ActogramFigure.h"
#include "output/CosinorClockFigure.h"
#include "output/PeriodogramFigure.h"
#include "output/ProfileFigure.h"
#include "pipeline/FigureSeries.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct StudySubject
{
    std::string name; // the row's and legend's label
    std::string group; // empty: the study's one group, or in a grouped study in none
    std::string variable; // pooled under (PopulationPools.h): the value column's name; empty for a plain file
    FigureSeries series;
    CosinorFit fit; // of the series' values, determined or not
};

// The profile of one series with its cosinor (when determined) and acrophase.
ProfileFigureInput SeriesProfile(const FigureSeries& series, const CosinorFit& fit, double periodHours,
                                 FigureSize size);

// Double plotted unless single; days numbered from the first (dates are not known here).
ActogramInput SeriesActogram(const FigureSeries& series, bool doublePlotted, FigureSize size);

// The Lomb–Scargle periodogram of the series from 16 to 32 h with its p = 0.05 line
// (Baluev's bound) and its peak; none when it is undetermined (its reason set).
std::optional<PeriodogramFigureInput> SeriesPeriodogram(const FigureSeries& series, FigureSize size,
                                                        std::string& reason);

// How a study's subjects are pooled (PopulationPools.h): the variables and groups of
// their determined cosinors, groupOrder's groups first. Grouped, a subject in no group is
// in no pool; not grouped, a variable's subjects are its one group, "All".
PopulationPools StudyPools(const std::vector<StudySubject>& subjects, bool grouped,
                           const std::vector<std::string>& groupOrder = {});

// Per pool (PopulationPools::index), the population-mean cosinor of its determined subjects.
std::vector<CosinorFit> PoolFits(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 double periodHours);

// A pool's group as a table or legend names it: "All" for the study's one group.
std::string GroupLabel(const std::string& group);

// The study's figures of one variable (an index of pools.variables): a curve, a clock's
// group or a forest's group for each group, in the pools' order; titled with the
// variable's name when there are several.
ProfileFigureInput GroupProfiles(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 std::size_t variable, double periodHours, FigureSize size);
CosinorClockInput StudyClock(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                             std::size_t variable, double periodHours, FigureSize size);
AcrophaseForestInput StudyForest(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                 std::size_t variable, double periodHours, FigureSize size);

} // namespace korvel
