// The campaign missions' initial briefings: pages of text from the mission's string table, the
// plan of a map of its own, the mission's own view and the objectives, drawn into a graphic library
// of the mission and played by a briefing script named after it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The plan page of a mission on a map of its own: the map's cells in their colours, north up, the
// goal's cells outlined, a blue cross on the squad's start and a red one on each guard's post.
struct PlanoBriefing {
    int32_t columnas = 0, filas = 0, lado = 40;           // cells, and a cell's side in world units
    std::vector<uint32_t> colores;                        // 0xRRGGBB of each cell, rows from north
    std::vector<uint8_t> meta;                            // 1 on the goal's cells
    std::vector<std::pair<float, float>> grupo, guardias; // world points
};
// The plan of campaign mission M: false for a mission with no map of its own.
bool PlanoMisionCampana(const std::string& mision, PlanoBriefing& p);

// A mission's string table (DATA/MISIONES/M/M.STR) as identifier and text, in file order.
std::vector<std::pair<std::string, std::string>> LeeCadenasMision(const std::string& dir, const std::string& mision);
// The names of the mission file's entries in one objectives list ("OBJETIVOS", "OBJETIVOS_SEC").
std::vector<std::string> NombresObjetivosMision(const std::string& textoMision, const char* lista);
// The briefing script DATA/BRIEFING/M_BRF.MSB: the pages, the plan when there is one, the mission's
// view, the objectives.
std::string TextoBriefingMision(const std::string& mision, int numPaginas, bool plano = false);
// Writes mission M's briefing below DIR from its string table and mission file: the script, the
// pages (DATA/MISIONES/M/BRIEFING.GRL) and the mission file's initial briefing named after it.
// Pages are the texts "BRF1" to "BRF9" under the title "BRFT"; 0 on success.
int EscribeBriefingMision(const std::string& dir, const std::string& mision);
