// Screen page of what lies under the mouse: points, character, dummy, floor polygon with its flags
// and ground, the characters to avoid, the wall edge, the area and the character grid cells.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"

#include <cstdio>
#include <cstring>

// Appends while the text is shorter than the limit, cut to fit on a character boundary.
void AnadeAcotado(std::string& s, const char* t, size_t limite) {
    // Returning once the text has reached the limit also keeps limite - s.size() below from
    // wrapping around, as both are unsigned.
    if (!t || s.size() >= limite) return;
    size_t n = std::strlen(t);
    // t[n] is the first byte left out. While it is a UTF-8 continuation byte the cut moves back,
    // so a character is dropped whole. With 250 bytes of 255 used and a ten byte text, n starts at
    // 5; if t[4] and t[5] form one character, n ends at 4.
    if (n > limite - s.size()) {
        n = limite - s.size();
        while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) n--;
    }
    s.append(t, n);
}

namespace {

// A null character and a character without a token name both give "NULL", so the result can go
// straight to %s or into a std::string.
const char* NombreBichoTraza(const Bicho* b) {
    const char* n = b ? b->GetNombreToken() : nullptr;
    return n ? n : "NULL";
}

} // namespace

// Bit 0 picks the first word, then each set bit adds its name in table order, not in bit order.
// For example 0x2001 has bits 0 and 13 set and gives " TRANSIT. SECTOR-VALLA.".
std::string TextoFlagsPoligonoTraza(uint32_t flags) {
    static const struct {
        int32_t bit;
        const char* nombre;
    } kNombres[] = {{29, " PROX-INTRANS."},
                    {13, " SECTOR-VALLA."},
                    {16, " HASTA TECHO."},
                    {25, " SECTOR-PUERTA-INTERIOR"},
                    {14, " VALLA-OCLUSORA."},
                    {1, " OCLUSOR."},
                    {5, " SOLO_AGACH."},
                    {6, " NO_PERM_EXPL."},
                    {4, " NO_DIBU_VISTA."},
                    {30, " INTR_VEHICULOS."},
                    {3, " DOBLE."},
                    {20, " CUBIERTO."},
                    {9, " ESCALERA."},
                    {10, " DEJAN_HUELLAS."},
                    {21, " FUERA DE MUNDO."},
                    {6, " OCLUSOR EXPLO."},
                    {11, " ALAMBRADA."},
                    {23, " AUTOTRANSFER PEATONES."},
                    {24, " AUTOTRANSFER VEHICULOS."},
                    {7, " RALENTIZA."},
                    {22, " HAY BICHOS ESQUIV."},
                    {31, " COLCHONETA."},
                    {19, " NO_ACANTILADO."},
                    {12, " SOLO CANIJOS."},
                    {8, " ENTERRABLE."},
                    {15, " SOMBRA."},
                    {27, " FAROLA."},
                    {17, " FUERA_MAPA."}};
    std::string s = (flags & 1) ? " TRANSIT." : " NO_TRANSIT.";
    // The shifted 1 is unsigned because the table goes up to bit 31, which a signed 1 could not
    // hold.
    for (const auto& n : kNombres)
        if (flags & (1u << n.bit)) s += n.nombre;
    return s;
}

// Both values index their table directly, so the order of the names must follow the numbering. For
// example 1 and 7 give "NIEVE (TERRENOGRAFICO_NIEVE)".
std::string TextoTerrenoTraza(uint8_t tipoSuelo, uint8_t terreno) {
    static const char* const kTipos[] = {"TIERRA", "NIEVE", "AGUA", "ORILLA", "SUBMARINO"};
    static const char* const kTerrenos[] = {" (TERRENOGRAFICO_TIERRA)",
                                            " (TERRENOGRAFICO_HIERBA)",
                                            " (TERRENOGRAFICO_ASFALTO)",
                                            " (TERRENOGRAFICO_ADOQUINES)",
                                            " (TERRENOGRAFICO_AZULEJOS)",
                                            " (TERRENOGRAFICO_MADERA)",
                                            " (TERRENOGRAFICO_ARENA)",
                                            " (TERRENOGRAFICO_NIEVE)",
                                            " (TERRENOGRAFICO_HIELO)",
                                            " (TERRENOGRAFICO_ROCAS)",
                                            " (TERRENOGRAFICO_ARBUSTOS)",
                                            " (TERRENOGRAFICO_METAL)",
                                            " (TERRENOGRAFICO_METAL_ENCHARCADO)",
                                            " (TERRENOGRAFICO_ORILLA)",
                                            " (TERRENOGRAFICO_AGUA_PROFUNDA)",
                                            " (TERRENOGRAFICO_GRAVILLA)"};
    // The bounds 5 and 16 are the table sizes and must grow with them. Values past the end get the
    // unknown text instead of reading outside the table.
    std::string s = tipoSuelo < 5 ? kTipos[tipoSuelo] : "DESCONOCIDO (actualizar TRAZAS)";
    s += terreno < 16 ? kTerrenos[terreno] : " (TERRENOGRAFICO_DESCONOCIDO, actualizar TRAZAS)";
    return s;
}

// Describes an edge as owner->neighbour, then its flags and its ladder. Polygon 12 next to 15 with
// cadena 3 and z 1.5 starts as " 12->15 (G:3, Z = 1.500) ". Without a neighbour z is not shown,
// and an edge without an owner shows -1.
std::string TextoParedTraza(const AristaPoligono* e, float z) {
    if (!e) return "NULL";
    constexpr size_t kLimite = 255;
    std::string s;
    // Three integers of 11 characters and the longest float with three decimals come to under 100
    // characters with the fixed text, so 128 is enough.
    char texto[128];
    const int32_t propio = e->poligono ? e->poligono->GetIndice() : -1;
    if (e->vecino)
        std::snprintf(texto, sizeof texto, " %i->%i (G:%i, Z = %.3f) ", int(propio), int(e->vecino->GetIndice()),
                      int(e->cadena), double(z));
    else
        std::snprintf(texto, sizeof texto, " %i->(null) (G:%i)", int(propio), int(e->cadena));
    AnadeAcotado(s, texto, kLimite);
    static const struct {
        int32_t bit;
        const char* nombre;
    } kFlags[] = {{19, "ENCARAMABLE "}, {0, "ESCALABLE "}, {18, "BAJADA "}, {20, "SOLIDA "}, {21, "GOLPEABLE "}};
    for (const auto& f : kFlags)
        if (e->flags & (1u << f.bit)) AnadeAcotado(s, f.nombre, kLimite);
    // Bit 16 announces a ladder. A ladder without a token name adds an empty text, while a missing
    // ladder pointer adds the warning.
    if (e->flags & (1u << 16)) {
        AnadeAcotado(s, "\t090 Escala:\t990", kLimite);
        const char* escala = e->escala ? e->escala->GetNombreToken() : nullptr;
        // The two escaped bytes are the UTF-8 inverted exclamation mark. The literal is split
        // after them because the E of ESTO is a hex digit and would be read as part of the escape.
        AnadeAcotado(s,
                     e->escala ? (escala ? escala : "")
                               : "NULL. \xC2\xA1"
                                 "ESTO NO DEBERIA PASAR!",
                     kLimite);
    }
    return s;
}

// Fields that depend on the floor polygon are filled only when there is one. Otherwise the sector
// reads "Null", the other polygon texts stay empty and the four cell numbers stay at -1.
std::string TextoInfoCursorMundo(const InfoCursorMundo& i) {
    std::string sector = "Null", flags, tiene, grupo, terreno, esquivar;
    int32_t celda[4] = {-1, -1, -1, -1};
    const PoligonoSuelo* p = i.poligono;
    if (p) {
        sector = std::to_string(p->GetIndice());
        flags = TextoFlagsPoligonoTraza(p->flags);
        // Polygons keep no transfer of their own.
        tiene = " TIENE...";
        grupo = std::to_string(p->FindGrupo(i.mundo[0], i.mundo[1]));
        terreno = TextoTerrenoTraza(p->tipoSuelo, p->terreno);
        // Occupants that are not characters are skipped.
        for (const Ocupante& o : p->ocupantes)
            if (o.IsBicho()) esquivar += std::string(NombreBichoTraza(o.GetBicho())) + " ";
        // Grid 0 fills the first pair of cell numbers and grid 1 the second, the one labelled as
        // visible. A grid not yet built leaves its pair at -1.
        if (const Sector* s = p->GetSector())
            for (int32_t r = 0; r < 2; r++)
                if (s->rejillasBichos[r].IsConstruida())
                    s->rejillasBichos[r].GetCeldaAcotada(i.mundo[0], i.mundo[1], celda[2 * r], celda[2 * r + 1]);
    }
    // This height goes only into the wall text; the Mundo line keeps the cursor's own z.
    const float z = p ? p->GetAlturaEn(i.mundo[0], i.mundo[1]) : i.mundo[2];
    const std::string pared = TextoParedTraza(i.arista, z);
    const char* dummy = i.dummy && i.dummy->bicho ? NombreBichoTraza(i.dummy->bicho) : "NULL";
    const char* area = i.area && i.nombreArea ? i.nombreArea : "NULL";
    // The order is five floats, ten strings and four integers. Both snprintf calls below must pass
    // the same arguments in this order, since the first one measures what the second one writes.
    const char* formato =
        "\t090Mapa:  \t990%f, %f \n\t090Mundo: \t990%f, %f %f\n\t090Bicho \t990%s\n\t090Dummy \t990%s\n"
        "\t090Sector: \t990%s%s%s\t090 GrupoTramos: \t990%s\n\t090Terreno Sector: \t990%s\n"
        "\t090BichosEsquiv: \t990%s\n\t090Pared: \t990%s\n\t090Area: \t990%s\n"
        "\t090Celda Hash Bichos (%d,%d)\n\t090Celda Hash Bichos Visibles(%d,%d)\n";
    const int n =
        std::snprintf(nullptr, 0, formato, double(i.mapa[0]), double(i.mapa[1]), double(i.mundo[0]), double(i.mundo[1]),
                      double(i.mundo[2]), NombreBichoTraza(i.bicho), dummy, sector.c_str(), flags.c_str(),
                      tiene.c_str(), grupo.c_str(), terreno.c_str(), esquivar.c_str(), pared.c_str(), area,
                      int(celda[0]), int(celda[1]), int(celda[2]), int(celda[3]));
    // A negative n means a formatting error and yields an empty string.
    std::string s(size_t(n > 0 ? n : 0), '\0');
    // The size passed includes the terminator, which lands on the string's own closing null.
    if (n > 0)
        std::snprintf(s.data(), s.size() + 1, formato, double(i.mapa[0]), double(i.mapa[1]), double(i.mundo[0]),
                      double(i.mundo[1]), double(i.mundo[2]), NombreBichoTraza(i.bicho), dummy, sector.c_str(),
                      flags.c_str(), tiene.c_str(), grupo.c_str(), terreno.c_str(), esquivar.c_str(), pared.c_str(),
                      area, int(celda[0]), int(celda[1]), int(celda[2]), int(celda[3]));
    return s;
}

void TrazaInfoCursorMundo(int32_t, GEAreaDibujo& area, int32_t) {
    area.DrawTextoSistema(10, 5, area.GetColor(0, 255, 0), 0, TextoInfoCursorMundo(g_InfoCursorMundo).c_str());
}
