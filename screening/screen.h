#pragma once
// The screening record of one sample: its ten ratings as short codes on four
// fixed scales, the copies of the ratings as they stood at creation or at the
// last save, the stored statuses of the visual group, the water group and the
// pictures, the keys the rack hands it, and the flags the test screen reads.
//
// A rating is either empty (not rated) or one code of its field's scale.  A
// scale is one text, its codes in order separated by "~"; index 0 is the
// field's normal code.
#include "records/sampleRecord.h"
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>

// Whether a file exists.  The picture check asks through this, so that tests
// need no picture share.
class FileExistence {
public:
    virtual ~FileExistence() = default;
    virtual bool exists(const QString& path) const = 0;
};

namespace screening {
// Has the positions at the screening stations hold a Screen, given the
// position's lab number (which names its picture files) and having already
// looked whether its pictures are taken.  Part of the program's start.
void useScreenRecords();
}  // namespace screening

namespace pictureFiles {
// The installed checker; the real file system until a test installs another.
const FileExistence& current();
// Installs `checker` (not owned); nullptr puts the real file system back.
void install(const FileExistence* checker);
}  // namespace pictureFiles

class Screen;

// The visual station rates the visual group, the water station the water
// group; a group is complete when each of its fields holds a text.
enum class RatingGroup { Visual, Water };

// A scale: its codes as the record stores them, and the long texts the test
// screen's choice list shows for them; choice i stands for code i.
struct RatingScale {
    const QString& codes;
    const char* choices;
};

// One of the ten rating fields and every name it goes by.
struct RatingField {
    const char* tag;                      // the Tag of its row on the test screen
    const char* column;                   // its column in the stored results
    const char* parameter;                // its parameter in the save statement; the visual statement
                                          // names its fields from here, the water statement writes
                                          // its two itself, emulsified water first
    std::array<const char*, 3> spellings; // the names the record accepts for it, upper case
    QString Screen::*rating;
    QString Screen::*saved;               // the rating as it stood at creation or at the last save
    const RatingScale& scale;
    RatingGroup group;
};

class Screen : public SampleRecord {
public:
    // The four scales.
    static inline const QString Appearance_Scale = QStringLiteral("NORML~LAYRD~MILKY~HAZY~GLYCL");
    static inline const QString Odor_Scale = QStringLiteral("NORML~AMMON~BURNT~FREON~SOLVT~OTHER");
    static inline const QString Water_Scale = QStringLiteral("NEG~.1%~.2%~.5%~1%~5%~>10%");
    static inline const QString Default_Scale = QStringLiteral("NONE~VLITE~LIGHT~LTMOD~MODER~MDHVY~HEAVY");
    // The scales with the texts their choices show.
    static const RatingScale Appearance_Ratings, Odor_Ratings, Water_Ratings, Default_Ratings;

    // The ten rating fields in the order of the test screen's rows: the six
    // fields of the default scale, appearance and odour (the visual group),
    // then free and emulsified water (the water group).  Everything that
    // goes through all the ratings goes through this table.
    static constexpr int Rating_Field_Count = 10;
    static const std::array<RatingField, Rating_Field_Count> Rating_Fields;

    // Creation: Insert_Code "Default test package", both groups emptied, the
    // copies taken, not processed.
    Screen();

    // Inherited from SampleRecord: Lab_Id, Lab_Code, Run_no, Priority,
    // Status, isEmpty (set by the rack).

    QString Insert_Code;
    QString White_Metal;   // default scale
    QString Babbitt;       // default scale
    QString Precipitate;   // default scale
    QString Silt;          // default scale
    QString Debris;        // default scale
    QString Dirt;          // default scale
    QString Appearance;    // appearance scale
    QString Odor;          // odour scale
    QString H2O_Free;      // water scale
    QString H2O_Emul;      // water scale

    // The ratings as they stood at creation or at the last save.
    QString dflt_Appearance, dflt_Babbitt, dflt_Debris, dflt_Dirt, dflt_H2O_Emul,
        dflt_H2O_Free, dflt_Odor, dflt_Silt, dflt_Precipitate, dflt_White_Metal;

    bool Edited = false;       // a rating changed since the last save
    QString Test_Action;       // sent instead of the results when not empty
    bool wasViewed = false;
    qint16 status_Visual = 0;  // stored group statuses: 0 complete, -1 outstanding
    qint16 status_Spat = 0;
    qint16 status_Image = 0;   // 0 once the pictures are taken
    qint16 dflt_status_Image = 0, dflt_status_Spat = 0, dflt_status_Visual = 0;
    bool isProcessed = false;  // the station's rating group is complete
    bool Picture_Taken = false;
    QString Lab_Number;        // names the sample's picture files

    // Loads the sample's stored ratings and group statuses from the first
    // row of the answer.  A Null column keeps the value in memory; the
    // copies, isProcessed, Edited and wasViewed are not touched.  Nothing is
    // sent when Lab_Id is not a whole number; a failed statement or an
    // answer without a row changes nothing.
    void Get_Current_Results();
    // "0" when the group ("VISUAL", "SPAT" or "IMAGE", exactly) is complete,
    // else "-1".  Any other type gives "-1".
    QString Get_Field_Status(const QString& sType) const;
    // Writes the ratings of the station's group ("SPAT" the water group, any
    // other station the visual group), or the test action when Test_Action
    // is set, and takes the sample's new Status and Priority from the
    // answer.  True only when the database answered them: then the copies
    // take the ratings and Edited and wasViewed become False.
    // An empty position (Lab_Id "0") sends nothing, gives False and only
    // clears Edited and wasViewed.  A lab id or employee number that is not a
    // whole number sends nothing; a statement that failed, or an answer
    // without a row, status or priority, also gives False.  In those cases
    // the record stays exactly as it was, so nothing rated is lost.
    // Throws db::ConnectionError when the database cannot be reached.
    bool Save_Screen(const QVariant& Emp_Num, const QString& Station);
    // The errors the database listed after the last Save_Screen's statement,
    // as the alert would show them; empty when none, and emptied by every
    // Save_Screen, also one that sends nothing.  The rack screen names them
    // with the samples not saved, in one alert.
    QString Save_Errors;
    // The last save statement timed out on every execution it was allowed:
    // the database did not answer, and a rack's save goes no further.
    bool Save_Unanswered = false;

    // The scale of a field name exactly as passed: "APPEARANCE", "ODOR",
    // "H2O FREE" / "WATER" / "H2O EMUL", anything else the default scale.
    QString Rating_Strings(const QString& sType) const;
    // The field's code; the scale's normal code for a text that is not one of
    // its codes; empty for an unrated field; "NONE" for an unknown name.
    QString Get_Rating_String(const QString& sField) const;
    // Index of the field's code in its scale; 0 when it matches none.
    qint16 Field_Value_Get(const QString& sField) const;
    // Sets the field to the code at iValue of its scale.  An unknown name, or
    // an index outside the scale, changes nothing.
    void Field_Value_Set(const QString& sField, qint16 iValue);
    // Any rating differs from its copy.
    bool isChanged() const;
    bool wasSpatProcessed() const;    // both water fields filled
    bool wasVisualProcessed() const;  // all eight visual fields filled
    // The logged-in station's group is complete; stored in isProcessed.
    bool wasProcessed();
    // Both picture files of Lab_Number exist in the picture folder.
    bool Are_Pictures_Taken() const;
    // "VISUAL" (exactly) selects the visual group, anything else the water
    // group; toNormal sets the normal codes and marks processed and edited,
    // otherwise the fields are emptied and both marks cleared.
    void SetValues(const QString& sType, bool toNormal);

    // The picture file of one view ("CLR_" colour, "BTM_" bottom) of a lab
    // number: Picture_Folder, the prefix, the trimmed lab number, "_01.jpg".
    // Empty when the lab number holds a path separator or "..", which no lab
    // number does.
    static QString Picture_File(const QString& prefix, const QString& labNumber);

private:
    // The field a name stands for after upper-casing; null when the name is
    // none of the accepted spellings.
    static const RatingField* ratingField(const QString& sField);
    bool isField_Blank(const QString& sField) const;
    // Every field of the group holds a text.
    bool isComplete(RatingGroup group) const;
};
