#pragma once
// The record of a rack position at the weighing stations ("SCALE", "WEIGH").
#include "records/sampleRecord.h"

class Weights : public SampleRecord {
public:
};
