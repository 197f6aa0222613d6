#pragma once

#include <stdexcept>
#include <string>

// An input/output failure on a ghost file or its bytes (running out of data included), with the
// step that failed.
class GhostIoError : public std::runtime_error {
public:
    enum class Stage { Create, Write, Open, Read };

    GhostIoError(Stage stage, const std::string& message) : std::runtime_error(message), m_stage(stage) {}

    Stage stage() const { return m_stage; }

    // The fixed text logged after the message for this step ("\n Cannot read from file.").
    static const char* FailureText(Stage stage);

private:
    Stage m_stage;
};
