// Demonstration switch of the teachers' space: when on, entries are shown but never validated.
// The shipped server publishes real data, so the switch is off.
var ModeDemo = false;
