#include "app/PlayCommand.h"

namespace crushlane {

PlayCommand::PlayCommand(CLI::App& app) : command_(app.add_subcommand("play", "Play the game in a window")) {}

bool PlayCommand::Selected() const { return command_->parsed(); }

int PlayCommand::Run(std::ostream& out, std::ostream&) {
    out << "Crushlane " CRUSHLANE_VERSION "\n"
           "The game window is not in this build yet. What runs today:\n"
           "  crushlane sim [--frames N] [--seed S]   the level loop, headless, with an automatic player\n"
           "  crushlane settings list|get|set|reset    the stored progress\n"
           "  crushlane validate [DIR]                 checks the game's assets\n";
    return 0;
}

}  // namespace crushlane
