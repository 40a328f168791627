// Installs the table units of the course groupings and the course memos in place of their stand-ins, and
// gives the courses their memo services (ServicesCours): the memo of an identifier and back, the memo
// operations on a memo record, and the memo created for a course's memo text: while network
// base 0 reads a whole-base stream (an older course record carrying its memo as a text) the row is inserted
// as read (CreerMemoDepuisLecture), otherwise the memo is created by its operation (CreerMemo). Members
// already set are kept.
#pragma once

void InstallerUnitesMemosCours();
