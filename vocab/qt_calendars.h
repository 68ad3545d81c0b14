#pragma once
// Qt builds its calendars on their first use without a lock: two threads
// formatting their first date at the same moment can call into a calendar
// still being built and end the program ("pure virtual method called").
// Every program calls this once before it starts a thread of its own; the
// places that start threads that format dates call it too, so that a test
// or tool that reaches them without the program's entry is covered.
void prepareQtCalendars();
