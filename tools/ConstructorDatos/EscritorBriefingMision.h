// The campaign missions' initial briefings: pages of text from the mission's string table, the
// mission's own view and the objectives, drawn into a graphic library of the mission
// and played by a briefing script named after it.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A mission's string table (DATA/MISIONES/M/M.STR) as identifier and text, in file order.
std::vector<std::pair<std::string, std::string>> LeeCadenasMision(const std::string& dir, const std::string& mision);
// The names of the mission file's entries in one objectives list ("OBJETIVOS", "OBJETIVOS_SEC").
std::vector<std::string> NombresObjetivosMision(const std::string& textoMision, const char* lista);
// The briefing script DATA/BRIEFING/M_BRF.MSB: the pages, the mission's view, the objectives.
std::string TextoBriefingMision(const std::string& mision, int numPaginas);
// Writes mission M's briefing below DIR from its string table and mission file: the script, the
// pages (DATA/MISIONES/M/BRIEFING.GRL) and the mission file's initial briefing named after it.
// Pages are the texts "BRF1" to "BRF9" under the title "BRFT"; 0 on success.
int EscribeBriefingMision(const std::string& dir, const std::string& mision);
