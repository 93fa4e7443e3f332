#include "app/UnavailableCommand.h"

namespace crushlane {

UnavailableCommand::UnavailableCommand(CLI::App& app, const std::string& name, const std::string& description)
    : command_(app.add_subcommand(name, description + " (not available in this build yet)")) {
    command_->allow_extras();  // its options are not defined yet; accept and ignore them
}

bool UnavailableCommand::Selected() const { return command_->parsed(); }

int UnavailableCommand::Run(std::ostream&, std::ostream& err) {
    err << "crushlane: " << command_->get_name() << " is not available in this build yet\n";
    return ExitFailed;
}

}  // namespace crushlane
