// The reasons a player's notice gives for a file that cannot be used or written, in the string
// table's words. The program's own lines (standard error, the log) keep the English reasons.
#pragma once

#include <string>
#include <vector>

struct MotivoTabla {
    const char* clave;   // the string table's id
    const char* ingles;  // the reason as the program words it; one "%s" stands for a name
    const char* defecto; // the built-in text, with as many "%s"
};

// Every reason the table words, in order.
const std::vector<MotivoTabla>& GetMotivosTabla();

// The reason in the table's words: a reason that is one the table knows, or starts with one
// followed by ':', ';', ',' or a blank, has that part replaced by its entry (a name in it kept);
// the rest (the system's reason, an offset) and a reason it does not know stay as they are.
std::string MotivoAviso(const std::string& motivo);

// A structured-text parser's error of code "codigo" in the table's words, without its line feed;
// "mensaje" (the parser's own text) for a code the table does not word.
std::string MensajeErrorMsbAviso(int codigo, const char* mensaje);
