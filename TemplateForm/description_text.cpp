// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's description paragraph.
#include "TemplateForm/description_text.h"

#include "TemplateForm/about_text.h"

// One paragraph without line breaks; the sentences are joined by the spaces
// written between them (two as a rule, one before the fourth and seventh
// sentences, three before the fifth).
const std::string DescriptionText =
    "Quillmar_ES.exe accompanies a published account of methods for comparing one case's obtained score with the score that a regression equation, built from a normative sample's summary statistics, predicts for that case."
    "  "
    "It is an upgraded version of an earlier, simpler program written for the same purpose."
    "  "
    "It builds a (bivariate) regression equation from sample summary statistics (means, SDs, and correlaton between predictor and criterion variables)."
    " "
    "The equation is then applied to a case's data."
    "   "
    "The program, (a) reports the regression equation with its accompanying statistics, (b) tests whether there is a significant difference (one-tailed and two-tailed) between the case's obtained and predicted score, (c) provides a point and interval estimate of the effect size (z_OP) for the discrepancy between the obtained and predicted scores (the earlier version of the program did not provide these results), and (d) provides a point and interval estimates of the percentage of the control population that would exhibit a larger discrepancy, The summary statistics entered by the user are saved to file and read back in to the program for use with additional individuals."
    "  "
    "If you want to enter statistics to build a new equation then click on \"Clear Data\"."
    " "
    "Note that, if the correlation between the two variables is not reported, a regression equation can still be built if the t value from a paired samples t-test is available."
    "  "
    "A companion program, Quillmar_t_ES.exe, performs the necessary calculations."
    "  "
    + BuildSentence();

// Unlike the paragraph above, this one is a single run of adjacent literals with no call appended,
// so it ends without a build sentence and needs nothing from another file at start-up. The second
// sentence must agree with the arithmetic it describes. With means 10 and 8, a sample of 25 and t
// = 4, the SD of the differences is (10 - 8) * 5 / 4 = 2.5. With SDs of 3 and 2.5 the correlation
// is then (9 + 6.25 - 6.25) / (2 * 3 * 2.5) = 0.6. A t of the opposite sign would make that SD
// negative, hence the sentence about the sign.
const std::string PairedTDescriptionText =
    "Quillmar_t_ES.exe is the companion of Quillmar_ES.exe for studies that report the means and SDs of a predictor (X) and a criterion (Y) and the t value of a paired samples t-test on them, but not the correlation between the two."
    "  "
    "It recovers the correlation from that t value (the SD of the differences between X and Y follows from the difference between the means, the sample size and t; the correlation then follows from the three SDs), builds the (bivariate) regression equation and applies it to a case's data."
    "  "
    "The report is that of Quillmar_ES.exe, with the paired t among the inputs and the correlation derived from it: the regression equation with its accompanying statistics, a significance test (one-tailed and two-tailed) on the difference between the case's obtained and predicted score, a point and interval estimate of the effect size (z_OP) for that discrepancy, and a point and interval estimate of the percentage of the control population that would exhibit a larger discrepancy."
    "  "
    "Enter the t value with the sign of the mean of X minus the mean of Y."
    "  "
    "The summary statistics entered are saved to file and read back in to the program for use with additional individuals."
    "  "
    "If you want to enter statistics to build a new equation then click on \"Clear Data\"."
    "  "
    "When a study reports the correlation itself, use Quillmar_ES.exe instead.";
