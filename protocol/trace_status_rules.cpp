/*
 * Looks up the text for a status entry in constant tables: an area lists locations, a location
 * lists rules, and a rule ties an id and an alert code to a text. A caller gets the table from
 * extended_area or informational_area, checks it for null and passes it with the entry to apply.
 * There the last matching rule decides and piece fills in the id or colour. An entry without a
 * rule ends in display_unknown_status, in unknown_line or as an empty string, depending on where
 * the search failed.
 */
#include "protocol/trace_status_rules.h"

#include <cstdio>
#include <cstring>

namespace status_rules {
namespace {

// Short names for use in the tables. Both are negative, so neither can equal an id or code, which
// matches takes as a uint8_t from 0 to 255. A 255 written in a rule is no wildcard: it matches
// just the value 255.
constexpr int16_t A = kAny;
constexpr int16_t B = kBelow255;

// ---- kind 2 ----

// Area 5: jams.
const Rule kJamInput[] = {
    {B, 1, "Input Jam (ID: %d) "}, {255, 255, "Input Jam"}, {255, 2, "Input Jam"}};
// The two rules cannot both match, as B leaves out 255. Id 3 with code 1 gives "Output Jam (ID: 3)
// ", while id 255 with code 1 fits neither and goes to display_unknown_status.
const Rule kJamOutput[] = {{B, 1, "Output Jam (ID: %d) "}, {255, 255, "Output Jam"}};
const Rule kJamInternal[] = {{1, 255, "Internal Jam"},
                             {255, 255, "Internal Jam"},
                             {1, 2, "Internal Jam"},
                             {1, 1, "Leading Edge Paper Jam"}};
const Rule kJamDuplex[] = {{255, 255, "Duplex Jam"}};
const Rule kJamExternal[] = {{A, A, "External Jam"}};
const Rule kJamStacker[] = {{A, A, "Stacker Jam"}};
const Rule kJamFinisher[] = {{2, 1, "Finisher Jam, Input sensor"},
                             {2, 2, "Finisher Jam, Invertor sensor"},
                             {2, 3, "Finisher Jam, Output sensor"},
                             {2, 4, "Finisher Jam, Accumulator tray"},
                             {2, 5, "Finisher Jam, before input sensor"},
                             {2, 6, "Finisher Jam, between input and output sensors"},
                             {255, 255, "Finisher Jam, unknown"}};
const Rule kJamMarker[] = {{1, 1, "Marker Jam, Tranfer Grip Paper Jam"},
                           {1, 2, "Marker Jam, Transfer Drum paper jam"},
                           {1, 3, "Marker Jam:Fuser"}};
const Rule kJamLogicalUnit[] = {{A, A, "Logical Unit Jam"}};
const Rule kJamOther[] = {{A, A, "Other Jam"}};
const Rule kJamUnknown[] = {{255, 255, "Jam Location unknown"}};
const Location kJams[] = {{1, kJamInput},    {2, kJamOutput},   {3, kJamInternal},
                          {4, kJamDuplex},   {5, kJamExternal}, {6, kJamStacker},
                          {7, kJamFinisher}, {8, kJamMarker},   {9, kJamLogicalUnit},
                          {254, kJamOther},  {255, kJamUnknown}};

// Area 6: interventions.
const Rule kInterventionInput[] = {
    {255, 10, "Input Configuration Error"},
    {A, 1, "Tray (ID: %d) Door Open"},
    {A, 18, "Tray (ID: %d) is not locked into position"},
    {A, 19, "Tray (ID: %d) - Unsupported input option"},
    {A, 253, "Tray (ID: %d) - Tray Sensing Error"},
    {A, 25, "Tray (ID: %d) - Input Device unattached"},
    {1, 255, "24 Short Paper"},
    {2, 255, "25 Incorrect Manual Feed"},
    {3, 255, "26 Duplex Tray Missing"},
    {4, 255, "27 Change Envelope"},
    {5, 255, "27 Change Paper"},
    {6, 255, "No Tray or Paper at POR"},
    {7, 255, "Incorrect Paper size"},
    {8, 255, "Tray 3 not connected"},
    {A, 8, "Tray is missing and preventing printing from a lower tray (ID: %d)"},
};
const Rule kInterventionOutput[] = {
    {255, 10, "Output Configuration Error"},
    {A, 1, "Door Open for Output Tray (ID: %d)"},
    {A, 19, "Unsupported output option Tray (ID: %d)"},
    {A, 25, "Output Device Unattached (ID: %d)"},
    {A, 11, "Output Full IR condition (ID: %d)"},
};
// The print-head texts name only entries of the head alert code 20: tested
// on the id alone they would name every entry of the location.
const Rule kInterventionGeneral[] = {
    {1, 1, "Main Cover Open"},
    {255, 1, "Top Cover Open or Print Cartridge Missing"},
    {1, 255, "38 Memory Full"},
    {1, 7, "Rear Cover Open"},
    {1, 10, "Disk in Wrong Slot"},
    {2, 255, "39 Complex Page"},
    {2, 1, "Side Cover Open"},
    {2, 10, "Too Many Disks Installed"},
    {3, 255, "Font Card not supported"},
    {A, 17, "Port Disabled Port (ID: %d)"},
    {A, 20, "Head id located in Left Cartridge Position (ID: %d)"},
    {0, 20, "Unknown Head ID"},
    {255, 20, "No Head Installed"},
    {4, 255, "Defective font card"},
    {5, 255, "Font card removed"},
    {6, 255, "51 Defective Flash card"},
    {7, 255, "52 Flash Full"},
    {8, 255, "53 Unformatted Flash"},
    {9, 255, "54 Serial Error"},
    {10, 255, "62 Disk full"},
    {11, 255, "63 Unformatted Disk"},
    {12, 255, "64 Defective Disk"},
    {13, 255, "7X (any INA IRM)"},
    {14, 255, "80 Scheduled Maintenance"},
    {15, 255, "Insufficent Memory"},
    {16, 255, "Insufficent Collation Memory"},
    {17, 255, "Serial Disabled(and received data)"},
    {18, 255, "Parallel Disabled(and received data)"},
    {19, 255, "Locak Talk Disabled(and received data)"},
    {20, 255, "Paper Feed Mechanism Missing"},
    {21, 255, "Print Jobs on Disk at (POR)"},
    {22, 255, "80 Scheduled Maintenance"},
    {23, 255, "SIMM Checksum Error"},
    {24, 255, "No Fuser or Coating Roll"},
    {25, 255, "81 Scheduled Maintenance"},
    {26, 255, "Resource Save Disabled"},
    {27, 255, "Port Disabled (ID: %d)"},
    {28, 255, "Insufficient Defrag Memory"},
    {29, 255, "Disk Lost"},
    {30, 255, "Engine CRC failure"},
    {31, 255, "Printer went Offline due to a Warning Condition"},
    {32, 255, "Fan Stall"},
    {33, 255, "Insufficient Fax Memory"},
    {34, 255, "Held Job Lost"},
};
const Rule kInterventionDuplex[] = {{255, 1, "Duplex Cover Open"},
                                    {255, 7, "Rear Duplex Cover Open"},
                                    {1, 255, "57 Check Duplex Connection"},
                                    {2, 255, "58 Duplex Not Attached"}};
const Rule kInterventionPrintServer[] = {{1, 255, "ENA Intervention"},
                                         {A, 32, "Connection Lost Port (ID: %d)"}};
const Rule kInterventionStackers[] = {
    {1, 1, "Stacker 1 Door Open"}, {2, 1, "Stacker 2 Door Open"}, {3, 1, "Stacker 3 Door Open"}};
// The same id means different things under different codes: id 2 is a power check with code 255
// and an open top cover with code 1. Both columns must stay together when a rule is moved or
// changed.
const Rule kInterventionFinisher[] = {
    {1, 1, "Finisher Paper Wall Open"},          {1, 255, "Check Finisher/Mailbox Alignment"},
    {2, 255, "Check Power to Finisher"},         {2, 1, "Finisher Top Cover Open"},
    {3, 1, "Finisher Paper Wall Open"},          {3, 255, "Check Power to Finisher"},
    {4, 1, "Staple Cover Open (Cover L)"},       {5, 1, "Finisher Cover Open (Cover M)"},
    {6, 1, "Finisher Bin Cover Open (Cover N)"},
};
const Rule kInterventionToner[] = {
    {1, 1, "Toner Cover Open"},
    {1, 255, "Wrong Toner Cartridge Installed"},
    {2, 255, "Defective Toner Cartridge Installed"},
    {3, 255, "Toner Cartridge Eject Handle Pulled"},
    {4, 255, "Photo Drum Life Warning"},
    {5, 255, "Photo Drum Life Exhausted"},
    {6, 255, "Fuser Life Exhausted"},
    {7, 255, "Toner Cart Not Installed Correctly"},
};
const Rule kInterventionData[] = {{1, 255, "Data Transmission Error"},
                                  {2, 255, "Resolution Detection"},
                                  {3, 255, "PS Memory Shortage"},
                                  {4, 255, "PS Job Timeout"},
                                  {5, 255, "PS Manual Timeout"}};
const Location kInterventions[] = {
    {1, kInterventionInput},    {2, kInterventionOutput},      {3, kInterventionGeneral},
    {4, kInterventionDuplex},   {5, kInterventionPrintServer}, {6, kInterventionStackers},
    {7, kInterventionFinisher}, {8, kInterventionToner},       {9, kInterventionData}};

// Area 7: warnings.
const Rule kWarningInput[] = {{A, 3, "Paper Input Low (ID: %d) "},
                              {A, 11, "Paper Input Empty - NON OIR (ID: %d) "}};
const Rule kWarningOutput[] = {{A, 4, "Output Bin Nearly Full (ID: %d) "},
                               {A, 8, "Output Bin Nearly Full (ID: %d) (Non-OIR)"}};
const Rule kWarningGeneral[] = {{1, 7, "Resolution Reduced "},
                                {22, 255, "Output Bin Nearly Full (ID: %d) "}};
const Rule kWarningStaples[] = {{A, 7, "Staple Supply Low (ID: %d) "},
                                {A, 12, "Staple Supply Empty (%d) "},
                                {A, 255, "Other "}};
// The order of the first two rules matters: for code 1, A takes every id and B then overrides it
// for ids below 255. Id 3 gives "Toner Supply Low (3) " and id 255 gives "Toner Low "; swapped,
// the general text would win both times.
const Rule kWarningSupplies[] = {
    {A, 1, "Toner Low "},
    {B, 1, "Toner Supply Low (%d) "},
    {A, 2, "Ink Supply Low (%d)"},
    {A, 8, "Supply is full/Hole Punch Box (ID:%d)"},
    {A, 13, "Photo Drum/Transfer/Fuser Warning (ID:%d)"},
    {A, 14, "Photo Drum/Transfer/Fuser Exhausted (Empty) (ID:%d)"},
    {5, 6, "Oil Low (supply ID 5) "},
    {6, 6, "Photo Drum Exhausted Warning "},
    {1, 255, "Maintenance Request"},
};
const Location kWarnings[] = {{1, kWarningInput},
                              {2, kWarningOutput},
                              {3, kWarningGeneral},
                              {7, kWarningStaples},
                              {8, kWarningSupplies}};

// Area 8: hard errors.
const Rule kHardErrorGeneral[] = {{255, 1, "Hard Error, 9XX ERROR"}};
const Location kHardErrors[] = {{3, kHardErrorGeneral}};

// Area 9: configuration changes.
const Rule kChangeInput[] = {{A, 10, "Input Attached, source id:%d "},
                             {A, 9, "Input Unattached, source id:%d "},
                             {A, 4, "Paper Size Changed, source id:%d "}};
const Rule kChangeOutput[] = {{A, 255, "Non-remarkable Output Level Change, source id:%d "}};
const Rule kChangeGeneral[] = {{255, 5, "Font card/cartridge removed"},
                               {255, 6, "Font card/cartridge inserted"}};
const Rule kChangeDuplex[] = {{255, 9, "Duplex Option Uninstalled"},
                              {255, 10, "Option added. Duplex option installed"}};
const Rule kChangeStackers[] = {{1, 10, "Stacker 1 Attached"}, {255, 9, "Stacker 1 UnAttached"}};
const Location kChanges[] = {{1, kChangeInput},
                             {2, kChangeOutput},
                             {3, kChangeGeneral},
                             {4, kChangeDuplex},
                             {6, kChangeStackers}};

// Area 10: supply events.
const Rule kSupplyStaples[] = {{A, 255, "Staple Jam (ID: %d) "}, {A, 5, "Staple Empty (ID: %d) "}};
// For code 1, an id below 255 is shown as a colour, while id 255 gets a fixed text and no colour
// is looked up.
const Rule kSupplyMarker[] = {{B, 1, "Out of toner: %s "},
                              {255, 1, "Toner Low"},
                              {A, 2, "Out of ink: %s "},
                              {A, 4, "Supply missing: %s "},
                              {A, 255, "Ink Cartridge removed: %s "},
                              {A, 5, "Supply empty: %s "},
                              {A, 6, "Supply full: %s "}};
const Location kSupplies[] = {{7, kSupplyStaples}, {8, kSupplyMarker}};

// The position in this array is the area number less 5, so the rows must stay in order from area 5
// to area 10, and a new row needs the bounds in extended_area changed with it. The second column
// applies just to locations the area does not list.
const Area kExtendedAreas[] = {
    {kJams, Otherwise::kDisplayUnknown},  {kInterventions, Otherwise::kUnknownLine},
    {kWarnings, Otherwise::kUnknownLine}, {kHardErrors, Otherwise::kUnknownLine},
    {kChanges, Otherwise::kUnknownLine},  {kSupplies, Otherwise::kNoText},
};

// ---- kind 3, area 7 ----

const Rule kInfoWarningInput[] = {{A, 3, "Paper Input Low (ID: %d) "},
                                  {A, 11, "Paper Input Empty - NON OIR (ID: %d) "}};
const Rule kInfoWarningOutput[] = {{A, 4, "Output Bin Nearly Full (ID: %d) "}};
const Rule kInfoWarningGeneral[] = {{22, 255, "Output Bin Nearly Full (ID: %d) "}};
const Rule kInfoWarningStaples[] = {{A, 255, "Staple Supply Low (ID: %d) "}, {A, 7, "Other "}};
// Not interchangeable with kWarningSupplies: here codes 8, 13 and 14 have no rule, so such an
// entry goes to display_unknown_status, and the text for code 2 shows no id.
const Rule kInfoWarningSupplies[] = {{A, 1, "Toner Supply Low (%d) "},
                                     {A, 2, "Ink Supply Low "},
                                     {5, 6, "Oil Low (supply ID 5) "},
                                     {6, 6, "Photo Drum Exhausted Warning "},
                                     {1, 255, "Maintenance Request"}};
const Location kInfoWarnings[] = {{1, kInfoWarningInput},
                                  {2, kInfoWarningOutput},
                                  {3, kInfoWarningGeneral},
                                  {7, kInfoWarningStaples},
                                  {8, kInfoWarningSupplies}};
const Area kInfoWarningArea = {kInfoWarnings, Otherwise::kUnknownLine};

// Compares one column of a rule with one field of an entry. Both wildcards must be handled before
// the exact comparison, where a negative value could not match.
bool matches(int16_t want, uint8_t have) {
  if (want == kAny) return true;
  if (want == kBelow255) return have < 255;
  return want == have;
}

// The compiler cannot check the arguments against a pattern known only at run time, so the caller
// must pass types that fit it. A result longer than QN_STATUS_LINE_SIZE - 1 characters is cut
// there.
template <typename... Args>
std::string format(const char *pattern, Args... args) {
  char text[QN_STATUS_LINE_SIZE];
  snprintf(text, sizeof text, pattern, args...);
  return text;
}

}  // namespace

// Areas outside 5 to 10 give null, so test the result before handing it to apply as a reference.
// Area 7 gives element 2, the warnings.
const Area *extended_area(uint8_t area) {
  return area >= 5 && area <= 10 ? &kExtendedAreas[area - 5] : nullptr;
}

const Area *informational_area(uint8_t area) { return area == 7 ? &kInfoWarningArea : nullptr; }

// Chooses the argument by the conversion found in the text: %d takes the id, %s the colour. A text
// may hold one conversion at most, since one argument is passed. A text with neither is copied
// without snprintf, so the buffer size does not limit it.
std::string piece(const char *text, const StatusEntry &entry) {
  std::string formatted;
  if (strstr(text, "%d"))
    formatted = format(text, int{entry.id});
  else if (strstr(text, "%s"))
    formatted = format(text, resolve_color(entry.id));
  else
    formatted = text;
  return "\n|        " + formatted;
}

// Shows all four numbers, so an entry the tables do not cover can still be identified. The line
// prefix is already in the pattern; passing the result through piece would add it twice.
std::string unknown_line(const StatusEntry &entry) {
  return format("\n|        UNKNOWN (area:%d, location:%d, Id:%d, Alert Code:%d)", entry.area,
                entry.location, entry.id, entry.alert_code);
}

// The first location that fits ends the search, but all of its rules are tried. Area 6, location
// 3, id 0, code 20 first meets the A rule for code 20, then the rule for id 0, and so becomes
// "Unknown Head ID".
std::string apply(const Area &area, const StatusEntry &entry) {
  for (const Location &location : area.locations) {
    if (location.location != entry.location) continue;
    const Rule *last = nullptr;
    // No early exit: special cases stand after the general rule they override, and stopping at the
    // first match would hide them.
    for (const Rule &rule : location.rules) {
      if (matches(rule.id, entry.id) && matches(rule.code, entry.alert_code)) last = &rule;
    }
    // A listed location returns here in either case, so area.otherwise has no say. In area 10,
    // location 7 with code 9 goes to display_unknown_status, while the unlisted location 3 gives
    // an empty string below.
    return last ? piece(last->text, entry) : display_unknown_status(entry);
  }
  switch (area.otherwise) {
    case Otherwise::kUnknownLine:
      return unknown_line(entry);
    case Otherwise::kDisplayUnknown:
      return display_unknown_status(entry);
    case Otherwise::kNoText:
      return "";
  }
  // Covers a value outside the three enumerators, for which control would otherwise run off the
  // end of a function that must return a string.
  return "";
}

}  // namespace status_rules
