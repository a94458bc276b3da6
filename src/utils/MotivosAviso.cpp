// The reasons of the players' notices, in the string table's words.
#include "utils/MotivosAviso.h"

#include "utils/TablaCadenas.h"
#include "utils/TokenizadorMsb.h"

#include <cstdio>
#include <cstring>

namespace {

// Windows-1252: \xE1 a acute, \xE9 e acute, \xED i acute, \xF3 o acute, \xFA u acute.
const std::vector<MotivoTabla> kMotivos = {
    // Writing a file (a saved game, the simple save).
    {"YW01", "the file is too large", "el fichero es demasiado grande"},
    {"YW02", "the file cannot be created", "no se puede crear el fichero"},
    {"YW03", "the file cannot be written", "no se puede escribir el fichero"},
    {"YW04", "the file was written short", "el fichero ha quedado incompleto"},
    {"YW05", "the file cannot replace the old one", "el fichero no puede sustituir al anterior"},
    {"YW06", "no file named", "no se ha dado ning\xFAn fichero"},
    {"YW07", "no mission is running", "no hay ninguna misi\xF3n en curso"},
    {"YW08", "a part failed", "ha fallado una parte de la partida"},
    {"YW09", "the data cannot be compressed", "no se pueden comprimir los datos"},
    {"YW10", "the folder %s does not exist", "la carpeta %s no existe"},
    // Reading a saved game.
    {"YL01", "the file cannot be opened", "no se puede abrir el fichero"},
    {"YL02", "the file cannot be read", "no se puede leer el fichero"},
    {"YL03", "the saved mission cannot be loaded", "no se puede cargar la misi\xF3n guardada"},
    {"YL04", "the mission name or directory is not valid", "el nombre o la carpeta de la misi\xF3n no son v\xE1lidos"},
    {"YL05", "saved game has trailing bytes after its block", "la partida tiene bytes de m\xE1s tras su bloque"},
    // A campaign list's entry.
    {"YC01", "the mission file %s is missing", "falta el fichero de misi\xF3n %s"},
    // A scene file.
    {"YE01", "truncated header or more than 8 viewpoints", "cabecera incompleta o m\xE1s de 8 puntos de vista"},
    {"YE02", "truncated header", "cabecera incompleta"},
    {"YE03", "ends before its version", "termina antes de su versi\xF3n"},
    {"YE04", "unknown version", "versi\xF3n desconocida"},
    {"YE05", "out of memory", "sin memoria"},
    {"YE06", "shapes past the end of the file", "formas m\xE1s all\xE1 del final del fichero"},
    {"YE07", "shapes cannot be read", "no se pueden leer las formas"},
    {"YE08", "truncated object record", "registro de objeto incompleto"},
    {"YE09", "object shape past the shapes", "forma de objeto fuera de las formas"},
    {"YE10", "cylinder past the shapes", "cilindro fuera de las formas"},
    {"YE11", "polygon past its shape", "pol\xEDgono fuera de su forma"},
    {"YE12", "object table or shapes past the end of the file",
     "tabla de objetos o formas m\xE1s all\xE1 del final del fichero"},
    {"YE13", "viewpoint data past the end of the file", "datos de punto de vista m\xE1s all\xE1 del final del fichero"},
    {"YE14", "truncated viewpoint record", "registro de punto de vista incompleto"},
    {"YE15", "mask entries past the end of the file", "entradas de m\xE1scara m\xE1s all\xE1 del final del fichero"},
    {"YE16", "truncated mask entry", "entrada de m\xE1scara incompleta"},
    {"YE17", "block description cannot be read", "no se puede leer la descripci\xF3n de bloques"},
    // A sector file.
    {"YS01", "cannot be opened", "no se puede abrir"},
    {"YS02", "ends before its header", "termina antes de su cabecera"},
    {"YS03", "its sector is already loaded", "su sector ya est\xE1 cargado"},
    {"YS04", "no load in progress", "no hay ninguna carga en curso"},
    {"YS05", "no sector table", "no hay tabla de sectores"},
    {"YS06", "second word is not 1", "la segunda palabra no es 1"},
    {"YS07", "sector index out of range", "\xEDndice de sector fuera de rango"},
    {"YS08", "bad edge count", "n\xFAmero de aristas incorrecto"},
    {"YS09", "bad grid cell count", "n\xFAmero de celdas de la rejilla incorrecto"},
    {"YS10", "bad grid pool size", "tama\xF1o de la reserva de la rejilla incorrecto"},
    {"YS11", "bad polygon count", "n\xFAmero de pol\xEDgonos incorrecto"},
    {"YS12", "bad vertex count", "n\xFAmero de v\xE9rtices incorrecto"},
    {"YS13", "bad zone count", "n\xFAmero de zonas incorrecto"},
    {"YS14", "edge count differs from the polygons' vertex counts",
     "el n\xFAmero de aristas no es el de v\xE9rtices de los pol\xEDgonos"},
    {"YS15", "edge neighbour out of range", "vecino de arista fuera de rango"},
    {"YS16", "edge used by two polygons", "arista usada por dos pol\xEDgonos"},
    {"YS17", "edge vertex out of range", "v\xE9rtice de arista fuera de rango"},
    {"YS18", "ends before its grid block", "termina antes de su bloque de rejilla"},
    {"YS19", "ends in its counts", "termina en sus cuentas"},
    {"YS20", "ends in its edges", "termina en sus aristas"},
    {"YS21", "ends in its grid block", "termina en su bloque de rejilla"},
    {"YS22", "ends in its polygons", "termina en sus pol\xEDgonos"},
    {"YS23", "ends in its vertices", "termina en sus v\xE9rtices"},
    {"YS24", "grid block is neither HASH nor HAS2", "el bloque de rejilla no es HASH ni HAS2"},
    {"YS25", "grid cells hold more than the pool", "las celdas de la rejilla tienen m\xE1s que la reserva"},
    {"YS26", "grid polygon index out of range", "\xEDndice de pol\xEDgono de la rejilla fuera de rango"},
    {"YS27", "grid pool size differs from its cells", "la reserva de la rejilla no cuadra con sus celdas"},
    {"YS28", "grid size differs from the sector's bounds", "la rejilla no cuadra con los l\xEDmites del sector"},
    {"YS29", "no ground polygons", "no hay pol\xEDgonos de suelo"},
    {"YS30", "polygon bound outside the map's range", "l\xEDmite de pol\xEDgono fuera del mapa"},
    {"YS31", "polygon edge index out of range", "\xEDndice de arista de pol\xEDgono fuera de rango"},
    {"YS32", "polygon plane not finite or outside the map's range", "plano de pol\xEDgono no finito o fuera del mapa"},
    {"YS33", "polygon with more than 20 vertices", "pol\xEDgono de m\xE1s de 20 v\xE9rtices"},
    {"YS34", "polygons use more edges than the file has", "los pol\xEDgonos usan m\xE1s aristas de las que hay"},
    {"YS35", "sector name not terminated", "nombre de sector sin terminar"},
    {"YS36", "the polygon grid cannot be built", "no se puede construir la rejilla de pol\xEDgonos"},
    {"YS37", "the sector cannot be built", "no se puede construir el sector"},
    {"YS38", "vertex outside the map's range", "v\xE9rtice fuera del mapa"},
    {"YS39", "zone name not terminated", "nombre de zona sin terminar"},
    // An archive.
    {"YA01", "too large", "demasiado grande"},
};

// The parser's error codes have the keys "YM01" on, in the codes' order.
std::string ClaveErrorMsb(int codigo) {
    // The remainder keeps the number to two digits, so code 7 gives "YM07" and the key fits the 8
    // bytes with its terminator. MensajeErrorMsbAviso checks the code's range before it asks for a
    // key.
    char clave[8];
    std::snprintf(clave, sizeof clave, "YM%02d", codigo % 100);
    return clave;
}

// Zero counts as an end because MotivoAviso passes it when the match reaches the end of the text.
// Without this test "truncated headers" would pass for "truncated header" and leave a stray "s"
// behind the translated words.
bool FinPalabra(char c) { return c == 0 || c == ':' || c == ';' || c == ',' || c == ' '; }

// "%%" of a table's text is a plain '%'.
std::string SinDobles(const std::string& t) {
    // The table's texts are written as printf formats but are never printed through one here, so
    // the doubling has to be undone by hand: "100%%" becomes "100%". A single '%' is copied as it
    // is.
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        r += t[i];
        // Steps over the second sign of a pair, so that four in a row give two and not one.
        if (t[i] == '%' && i + 1 < t.size() && t[i + 1] == '%') ++i;
    }
    return r;
}

// The entry's text with "nombre" in place of its "%s" (a table's text was checked for as many).
std::string Compone(const MotivoTabla& m, const std::string& nombre) {
    // The text is cut at its "%s" before the signs are undoubled, and the name goes in between
    // untouched. A file name that itself holds "%%" or "%s" therefore comes out exactly as it was
    // given.
    const std::string formato = FormatoAviso(m.clave, m.defecto);
    const size_t p = formato.find("%s");
    // An entry without a place for a name is used whole; the name is empty in that case.
    if (p == std::string::npos) return SinDobles(formato);
    // The 2 skips the "%s" itself.
    return SinDobles(formato.substr(0, p)) + nombre + SinDobles(formato.substr(p + 2));
}

} // namespace

const std::vector<MotivoTabla>& GetMotivosTabla() { return kMotivos; }

// Tries every entry against the start of the reason and keeps the one that covers most of it, then
// swaps that part for the table's words and appends the rest unchanged. For "the file cannot be
// opened: code 5" entry YL01 covers 25 bytes, the next byte is ':', and the result is YL01's text
// followed by ": code 5".
std::string MotivoAviso(const std::string& motivo) {
    // The longest entry that matches: "truncated header or more..." before "truncated header".
    const MotivoTabla* mejor = nullptr;
    // Bytes of the reason covered by the best entry so far. It is both the score to beat and, at
    // the end, the place where the untouched rest begins.
    size_t largo = 0;
    std::string nombre;
    for (const MotivoTabla& m : kMotivos) {
        // Splits the English wording around its "%s" into the fixed words before and after the
        // name; without one, all of it is the part before.
        const char* marca = std::strstr(m.ingles, "%s");
        const std::string antes = marca ? std::string(m.ingles, size_t(marca - m.ingles)) : m.ingles;
        const std::string despues = marca ? marca + 2 : "";
        // A reason shorter than the fixed words compares as different, so the positions used below
        // stay inside the text.
        if (motivo.compare(0, antes.size(), antes) != 0) continue;
        size_t fin = antes.size();
        std::string n;
        if (marca) {
            // The name runs up to the first place where the words after it appear. With "the
            // mission file A1 is missing" the words before take 17 bytes, " is missing" is found
            // at 19, the name is "A1" and the match ends at 30.
            const size_t d = motivo.find(despues, antes.size());
            // An entry with nothing after its "%s" is passed over, since the end of the name could
            // not be told, and an empty name does not count as a match.
            if (despues.empty() || d == std::string::npos || d == antes.size()) continue;
            n = motivo.substr(antes.size(), d - antes.size());
            fin = d + despues.size();
        }
        // Only a strictly longer match replaces the best one, so the order of the table does not
        // decide between a short and a long wording. For "truncated header or more than 8
        // viewpoints" both YE02 (16 bytes, followed by a blank) and YE01 (42 bytes) fit, and YE01
        // wins. On equal lengths the earlier entry stays.
        if (!FinPalabra(fin < motivo.size() ? motivo[fin] : '\0') || fin <= largo) continue;
        mejor = &m;
        largo = fin;
        nombre = n;
    }
    // With no match the reason is returned whole, in English.
    return mejor ? Compone(*mejor, nombre) + motivo.substr(largo) : motivo;
}

// Compares the parser's text with the standard message of its code, both without their line ends,
// and gives the table's words only when they are the same. A message with details of its own is
// kept, because the table's wording would lose them.
std::string MensajeErrorMsbAviso(int codigo, const char* mensaje) {
    // A null message is taken as empty, so a known code whose standard message is not empty then
    // returns an empty text.
    std::string propio = mensaje ? mensaje : "";
    while (!propio.empty() && (propio.back() == '\n' || propio.back() == '\r')) propio.pop_back();
    // Both limits are excluded: a code at or outside them has no key and no standard message to
    // look up, so the parser's text is all there is.
    if (codigo <= ERROR_MSB_NINGUNO || codigo >= NUM_ERRORES_MSB) return propio;
    // Copied into a string of its own so that the line feed can be cut off before the comparison.
    std::string defecto = GetMensajeErrorMsb(codigo);
    while (!defecto.empty() && defecto.back() == '\n') defecto.pop_back();
    // The tokenizer's own message for a code is what it said; the table words the code's message.
    if (propio != defecto) return propio;
    // The standard message doubles as the built-in text for the key. Nothing is formatted into it,
    // so only the doubled signs need undoing.
    return SinDobles(FormatoAviso(ClaveErrorMsb(codigo).c_str(), defecto.c_str()));
}
