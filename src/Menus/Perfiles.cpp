// The player profiles and the profiles file.
#include "Menus/Perfiles.h"

#include "Juego/Mundo/Mundo.h"
#include "Menus/ListaMisiones.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/FicherosDisco.h"
#include "Plataforma/Rutas.h"
#include "utils/EscrituraSegura.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Holds the player profiles and the shared difficulty in memory and keeps them in step with one
// binary file. Loading reads the profiles, puts back the long mission names stored after them, and
// only then applies the campaign rules, which match missions by name. The methods that change a
// profile or the header write the whole file again through a temporary one. The instance this
// pointer refers to is the one whose difficulty is passed on to the map parser and the game state;
// other instances leave those alone.
Perfiles* g_Perfiles = nullptr;

namespace {

// The text ids of the difficulties' names.
const char* const kIdsTextoDificultad[kNumDificultades] = {"DIFF", "DIFN", "DIFD"};

Fichero* AbrePorGestor(const char* nombre, int modo) {
    return g_GestorFicheros ? g_GestorFicheros->Open(nombre, modo) : nullptr;
}

std::string RutaReal(const std::string& nombre) {
    return PlataformaRutaReal(g_GestorFicheros ? g_GestorFicheros->GetRutaCompleta(nombre.c_str()) : nombre);
}

// Shared by reader and writer: Save leaves out longer names because LeeNombre would reject them
// and the rest of the section would be lost.
constexpr uint32_t kLargoMaximoNombre = 255;

bool LeeNombre(LectorBytes& r, std::string& s) {
    uint32_t n = 0;
    if (!r.LeeUint32(n) || n == 0 || n > kLargoMaximoNombre || n > r.Restante()) return false;
    s.assign(reinterpret_cast<const char*>(r.Actual()), n);
    return r.Salta(n);
}

void EscribeNombre(EscritorBytes& w, const std::string& s) {
    w.EscribeUint32(uint32_t(s.size()));
    w.EscribeBytes(s.data(), s.size());
}

// Puts back the whole names kept after the profiles. Each one replaces only the shortened name it
// was taken from; an older file simply ends before the section.
void LeeNombresEnteros(LectorBytes& r, const std::vector<Perfil*>& leidos) {
    uint32_t magic = 0, n = 0;
    // An entry has at least four 32-bit values, two indexes and two lengths, hence 16 bytes as the
    // lower bound for the count.
    if (!r.LeeUint32(magic) || magic != kMagicNombresMision || !r.LeeUint32(n) || n > r.Restante() / 16) return;
    for (uint32_t i = 0; i < n; i++) {
        uint32_t perfil = 0, registro = 0;
        std::string mis, dir;
        if (!r.LeeUint32(perfil) || !r.LeeUint32(registro) || !LeeNombre(r, mis) || !LeeNombre(r, dir)) return;
        Perfil* p = perfil < leidos.size() ? leidos[perfil] : nullptr;
        // The entry's bytes are already consumed at this point, so one that points to a discarded
        // profile or a record out of range can be skipped without losing the following ones.
        if (!p || registro >= p->misiones.size()) continue;
        RegistroMision& reg = *p->misiones[registro];
        // Both names must match before either is replaced, so an entry that belongs to another
        // mission leaves the record untouched.
        if (NombreAcortadoDe(reg.mis, mis, false) && NombreAcortadoDe(reg.dir, dir, true)) {
            reg.mis = mis;
            reg.dir = dir;
        }
    }
}

} // namespace

int32_t Perfiles::GetDificultadActual() { return g_Perfiles ? g_Perfiles->dificultad : 0; }

// Only the instance that published its difficulty takes it back to 0; destroying a secondary one
// must not disturb the running game.
Perfiles::~Perfiles() {
    if (g_Perfiles != this) return;
    ParserMsb::SetDificultad(0);
    GetEstadoPartida().dificultad = 0;
}

void Perfiles::PublicaDificultad() const {
    if (g_Perfiles != this) return;
    ParserMsb::SetDificultad(dificultad);
    GetEstadoPartida().dificultad = dificultad;
}

// Ends with at least one profile and returns 0 even when the file was missing or damaged. The
// header fields are cleared first because Free does not touch them.
int Perfiles::Load() {
    Free();
    siguienteId = 0;
    dificultad = 0;
    const int r = LoadFichero();
    // A file that is there but does not read is the player's: it is kept aside before the profiles
    // that could be read (or the default one) are written in its place.
    bool ilegible = r == 1 || (r == 2 && g_GestorFicheros && g_GestorFicheros->OpenDisco(kFichero));
    if (ilegible) ConservaFicheroIlegible(kFichero);
    NormalizaCabecera();
    // A damaged record only loses itself; the default profile is made when none could be read.
    if (perfiles.empty()) {
        const char* nombre = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("DEFA") : "DEFA";
        auto p = std::make_unique<Perfil>();
        p->Init(nombre, TomaSiguienteId());
        perfiles.push_back(std::move(p));
        Save();
    } else if (ilegible) {
        Save();
    }
    cargado = true;
    PublicaDificultad();
    return 0;
}

// Returns 0 when all was read, 1 for a damaged file, 2 when it could not be read or does not start
// with the expected mark, and 3 for a valid file without profiles. With 1, the profiles read
// before the damage stay in the list.
int Perfiles::LoadFichero() {
    std::vector<uint8_t> datos;
    if (!g_GestorFicheros) return 2;
    // Far beyond any real profiles file: damaged, and not read whole into memory.
    if (g_GestorFicheros->GetTamano(kFichero) > kTamanoMaximoFicheroJugador) return 1;
    if (g_GestorFicheros->LeeFicheroEntero(kFichero, datos) != 0) return 2;
    LectorBytes r(datos);
    uint32_t magic = 0, n = 0;
    if (!r.LeeUint32(magic)) return 1;
    if (magic != kMagicPerfiles) return 2;
    int32_t siguiente = 0, dif = 0;
    if (!r.LeeInt32(siguiente) || !r.LeeInt32(dif) || !r.LeeUint32(n)) return 1;
    siguienteId = siguiente;
    dificultad = dif;
    if (n == 0) {
        NormalizaCabecera();
        return 3;
    }
    int resultado = 0;
    bool cortado = false;
    std::vector<Perfil*> leidos; // by their place in the file; null for a record not kept
    for (uint32_t i = 0; i < n; i++) {
        auto p = std::make_unique<Perfil>();
        // The campaign rules are held back here, since the names are still shortened and adding
        // records now would also shift the indexes used by the names section.
        ResultadoLecturaPerfil l = p->Load(r, false);
        if (l == kPerfilCortado) {
            resultado = 1; // no later record can be found
            cortado = true;
            break;
        }
        if (l == kPerfilInvalido) resultado = 1;
        // A null keeps the place of a discarded profile, so the later ones still match their index
        // in the file. The pointer stays valid after the move below, which transfers ownership
        // without moving the profile.
        leidos.push_back(l == kPerfilLeido ? p.get() : nullptr);
        if (l == kPerfilLeido) perfiles.push_back(std::move(p));
    }
    // After a cut the reader is at an unknown position, so the names section cannot be found.
    if (!cortado) LeeNombresEnteros(r, leidos);
    for (const auto& p : perfiles) p->CompletaCarga();
    NormalizaCabecera();
    return resultado;
}

void Perfiles::NormalizaCabecera() {
    dificultad = std::clamp(dificultad, 0, kNumDificultades - 1);
    // The next identifier lies past every profile's and can still be increased.
    int32_t mayor = -1;
    for (const auto& p : perfiles) mayor = std::max(mayor, p->id);
    if (siguienteId > mayor && siguienteId >= 0 && siguienteId < INT32_MAX) return;
    // With identifiers 0 and 4 and a stored next value of 3, the result is 5. With no profiles it
    // is 0. When the highest is INT32_MAX - 1 or more there is no room above it, and the lowest
    // unused one is taken.
    siguienteId = mayor < INT32_MAX - 1 ? mayor + 1 : MenorIdLibre();
}

// Sorting lets a single pass find the first gap: 0, 1, 1, 3 gives 2. The repeated 1 is already
// below the candidate and changes nothing, and negative identifiers are left out.
int32_t Perfiles::MenorIdLibre() const {
    std::vector<int32_t> ids;
    for (const auto& p : perfiles)
        if (p->id >= 0) ids.push_back(p->id);
    std::sort(ids.begin(), ids.end());
    int32_t libre = 0;
    for (int32_t id : ids) {
        if (id > libre) break;
        if (id == libre) libre++;
    }
    return libre;
}

int32_t Perfiles::TomaSiguienteId() {
    NormalizaCabecera();
    // Below INT32_MAX after the check; at the top of the range the next check finds a free one.
    int32_t id = siguienteId;
    siguienteId = id + 1;
    return id;
}

// Returns 0 on success and 1 when the file could not be written, after telling the player through
// AvisaSinGrabar.
int Perfiles::Save() {
    // While a mission runs, the selected profile's flag words are the world's marks.
    if (g_Mundo && g_Mundo->IsCargado() && g_SesionJuego)
        if (Perfil* p = g_SesionJuego->GetPerfil()) p->TomaFlags(*g_Mundo);
    EscritorBytes w;
    w.EscribeUint32(kMagicPerfiles);
    w.EscribeInt32(siguienteId);
    w.EscribeInt32(dificultad);
    w.EscribeUint32(uint32_t(perfiles.size()));
    for (const auto& p : perfiles) p->Save(w);
    // The names a mission record cannot hold whole, by profile and record.
    EscritorBytes nombres;
    uint32_t numNombres = 0;
    for (size_t i = 0; i < perfiles.size(); i++) {
        const auto& misiones = perfiles[i]->misiones;
        for (size_t k = 0; k < misiones.size(); k++) {
            const RegistroMision& reg = *misiones[k];
            if (NombreCabeEnRegistro(reg.mis, false) && NombreCabeEnRegistro(reg.dir, true)) continue;
            if (reg.mis.empty() || reg.dir.empty() || reg.mis.size() > kLargoMaximoNombre ||
                reg.dir.size() > kLargoMaximoNombre)
                continue;
            nombres.EscribeUint32(uint32_t(i));
            nombres.EscribeUint32(uint32_t(k));
            EscribeNombre(nombres, reg.mis);
            EscribeNombre(nombres, reg.dir);
            numNombres++;
        }
    }
    // The section is left out when no name needs it; on reading, a file that ends here simply has
    // no long names.
    if (numNombres > 0) {
        w.EscribeUint32(kMagicNombresMision);
        w.EscribeUint32(numNombres);
        w.EscribeBytes(nombres.Datos().data(), nombres.Tamano());
    }

    AbreFicheroPerfiles abre = abre_ ? abre_ : AbrePorGestor;
    // The data goes to a second file that takes the real name only once complete, so a failed
    // write leaves the previous profiles in place.
    const std::string temporal = std::string(kFichero) + ".TMP";
    Fichero* f = abre(temporal.c_str(), 1);
    if (!f) {
        AvisaSinGrabar(kFichero);
        return 1;
    }
    bool ok = f->Write(w.Datos().data(), int32_t(w.Tamano())) == int32_t(w.Tamano());
    // Buffered data may fail only when it is flushed, so the flush is checked before closing;
    // otherwise an incomplete file could replace the good one.
    if (std::FILE* h = f->GetHandle()) ok = ok && std::fflush(h) == 0 && !std::ferror(h);
    CloseFichero(f);
    if (!ok || !PlataformaRenombra(RutaReal(temporal), RutaReal(kFichero))) {
        PlataformaBorraFichero(RutaReal(temporal));
        AvisaSinGrabar(kFichero);
        return 1;
    }
    return 0;
}

void Perfiles::Free() {
    perfiles.clear();
    cargado = false;
}

int32_t Perfiles::AddPerfil(const char* nombre) {
    auto p = std::make_unique<Perfil>();
    int32_t id = TomaSiguienteId();
    p->Init(nombre, id);
    perfiles.push_back(std::move(p));
    NormalizaCabecera();
    Save();
    return id;
}

// Setting siguienteId to -1 forces NormalizaCabecera to work it out again, so a deleted highest
// identifier is reused: removing 2 from 0, 1 and 2 makes 2 the next one.
void Perfiles::BorraPerfil(int32_t id) {
    for (auto it = perfiles.begin(); it != perfiles.end(); ++it) {
        if ((*it)->id == id) {
            perfiles.erase(it);
            break;
        }
    }
    // One more than the highest remaining identifier.
    siguienteId = -1;
    NormalizaCabecera();
    Save();
}

void Perfiles::RenombraPerfil(int32_t id, const char* nombre) {
    if (Perfil* p = FindPorId(id)) p->nombre = nombre ? nombre : "";
    Save();
}

// Changes the profile's own difficulty and not the shared one, which moves only through
// SetDificultad. As d is unsigned, a negative argument arrives as a huge value and is rejected
// too.
void Perfiles::SetDificultadPerfil(int32_t id, unsigned d) {
    Perfil* p = FindPorId(id);
    if (!p || d > 2 || int32_t(d) == p->dificultad) return;
    p->dificultad = int32_t(d);
    Save();
}

void Perfiles::SetDificultad(unsigned d) {
    if (d > 2 || int32_t(d) == dificultad) return;
    dificultad = int32_t(d);
    // Published before saving, so the game uses the new difficulty even if the file cannot be
    // written.
    PublicaDificultad();
    Save();
}

// Replaces all three texts, and a null one clears its field. An unknown profile or slot changes
// nothing, though the file is still saved.
void Perfiles::SetHuecoPerfil(int32_t id, int numero, const char* descripcion, const char* fecha, const char* hora) {
    Perfil* p = FindPorId(id);
    if (HuecoPartida* h = p ? p->GetHueco(numero) : nullptr) {
        h->descripcion = descripcion ? std::optional<std::string>(descripcion) : std::nullopt;
        h->fecha = fecha ? std::optional<std::string>(fecha) : std::nullopt;
        h->hora = hora ? std::optional<std::string>(hora) : std::nullopt;
    }
    Save();
}

// Returns the identifier of the first match, not its position, so the result goes to FindPorId and
// not to GetPerfil. Case is ignored, and -1 means no match.
int32_t Perfiles::FindPerfil(const char* nombre) const {
    for (const auto& p : perfiles)
        if (IgualTextoSinCaso(p->nombre.c_str(), nombre)) return p->id;
    return -1;
}

Perfil* Perfiles::FindPorId(int32_t id) const {
    for (const auto& p : perfiles)
        if (p->id == id) return p.get();
    return nullptr;
}

Perfil* Perfiles::GetPerfil(int indice) const {
    if (indice < 0 || indice >= GetNumPerfiles()) return nullptr;
    return perfiles[size_t(indice)].get();
}

// Marks a mission as reached at the shared difficulty when it is played, without any results. A
// mission already reached returns early and avoids rewriting the file, and one without a record is
// added only if the campaign list knows it.
void Perfiles::RegistraMisionJugada(int32_t id, const char* dir, const char* mis) {
    Perfil* p = FindPorId(id);
    int d = dificultad;
    if (!p || d < 0 || d >= kNumDificultades) return;
    if (RegistroMision* r = p->FindMision(mis, dir)) {
        if (r->estado[d] == kMisionAlcanzada) return;
        r->estado[d] = kMisionAlcanzada;
        Save();
        return;
    }
    ListaMisiones* lista = GetListaCampana();
    if (!lista || lista->FindMision(mis, dir) < 0) return;
    p->AddMision(dir, mis, ResultadosMision(), 0, 0, -1, -1, -1, kMisionAlcanzada);
    Save();
}

// The progress rules live in the profile; this finds it by identifier and saves once after all of
// its changes.
void Perfiles::RegistraResultado(int32_t id, const char* dir, const char* mis, const ResultadosMision& resultados,
                                 const char* dirSiguiente, const char* misSiguiente) {
    if (Perfil* p = FindPorId(id)) p->RegistraResultado(dir, mis, resultados, dirSiguiente, misSiguiente);
    Save();
}

void SetDificultad(int d) {
    // Negative values are stopped before the conversion to unsigned; those above 2 are rejected by
    // the method.
    if (g_Perfiles && d >= 0) g_Perfiles->SetDificultad(unsigned(d));
}

// Makes the session profile's own difficulty the shared one; without a session or a profile the
// shared one stays.
void AplicaDificultadPerfil() {
    Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    if (p) SetDificultad(p->dificultad);
}

// The range is checked before the text table is used, so an unknown difficulty gives the fixed
// word even when no table is loaded.
const char* GetTextoDificultad(unsigned d) {
    if (d >= kNumDificultades) return "DESCONOCIDO";
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(GetIdTextoDificultad(d)) : " ";
}

int32_t GetIdTextoDificultad(unsigned d) { return d < kNumDificultades ? EmpaquetaIdTexto(kIdsTextoDificultad[d]) : 0; }
