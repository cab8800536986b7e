#pragma once
// Every extension hook of the program is filled here and nowhere else: a lower layer declares
// the hook (a std::function, or an interface to install), and this file hands it the part above
// that does the work. docs/architecture.md lists them.
namespace tavio {

class FrontDesk;
class TFSDM;

// The standard form's printing and export, the report workbench and filter screen, the designed
// report outputs of the text engine.
void wireReports();
// The standard form's rights form and the login's message list.
void wireUserAdministration();
// The standard form's phone book.
void wirePhoneBook();
// All three: what every run of the program has.
void wireProgram();

// The session's questions that open a form: the database choice and the hotel's data.
void wireSession(TFSDM& session);
void unwireSession(TFSDM& session);

// The desk: the main window's forms, the notification's register, the login of a changing user,
// the reports menu kept up to date with the filter screen's menu files.
void wireDesk(FrontDesk& desk);
void unwireDesk(FrontDesk& desk);

} // namespace tavio
