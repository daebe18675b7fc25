#pragma once

class TPlayerTitle;

// Writes a record's tags into its audio file: only an existing ".mp3" (any other existing file
// counts as written without change, a missing one as not written). The ID3v2 tag is written as
// version 2.3 when the file has one or starts with an ID3v2 header; the ID3v1 tag always.
//
// The file is never damaged: the tags go into a copy beside it, and only a copy that still
// decodes and reads back the written tags replaces the file. Otherwise the file keeps its bytes
// and the failure is logged. A read-only file is not written.
bool WriteFileTags(const TPlayerTitle& title);
