// A player profile, its record in the profiles file and the campaign progress rules.
#include "Menus/Perfil.h"

#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Red/ModoJuegoRed.h"
#include "Sonido/ServiciosInput.h"
#include "utils/LectorBytes.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Mission names and folders that the file stores as an index.
const char* const kNombresMision[] = {"TU01", "TU02", "SB_NOCTURNA", "TU01A", "SB",    "ECL", "HL",
                                      "TU04", "BU",   "ITK",         "KW",    "TU01J", "IS",  "TU05",
                                      "PT",   "SH",   "RY",          "CZ",    "TK",    "PA",  "TU03"};
// The position of an entry is the value stored in the file, so reordering or inserting changes
// what saved records mean. The numbering is separate from the mission table: SB is 2 here and 4
// there.
const char* const kNombresDir[] = {"TU01", "TU02", "SB", "ECL", "TU04", "TK", "TU05", "SH",  "PA",
                                   "HL",   "BU",   "KW", "IS",  "PT",   "RY", "CZ",   "TU03"};

// Tries the table first, without regard to case, and otherwise packs the first four characters
// with the first one in the lowest byte. "KN1" becomes 0x00314E4B; "MISION_1" keeps only "MISI".
template <size_t N> int32_t CodificaNombre(const std::string& s, const char* const (&tabla)[N]) {
    for (size_t i = 0; i < N; i++)
        if (IgualTextoSinCaso(s.c_str(), tabla[i])) return int32_t(i);
    uint32_t v = 0;
    // The cast through uint8_t stops a character above 0x7F from being sign-extended and filling
    // the higher bytes.
    for (size_t i = 0; i < 4 && i < s.size(); i++) v |= uint32_t(uint8_t(s[i])) << (8 * i);
    return int32_t(v);
}

// An index into the table, or up to four characters held in the value's bytes. The value is taken
// as unsigned, so a negative number never indexes the table.
template <size_t N> std::string DecodificaNombre(int32_t valor, const char* const (&tabla)[N]) {
    uint32_t v = uint32_t(valor);
    if (v < N) return tabla[v];
    std::string s;
    for (int i = 0; i < 4; i++) {
        char c = char(v >> (8 * i));
        // Names shorter than four characters leave their upper bytes at zero, so the first zero
        // byte ends the name.
        if (!c) break;
        s += c;
    }
    return s;
}

} // namespace

// Encodes the name and decodes it again to see whether anything was lost. "KN1" comes back whole,
// while "MISION_1" comes back as "MISI" and does not fit. Case is ignored because a table hit
// returns the table's spelling, so "tu01" fits.
bool NombreCabeEnRegistro(const std::string& nombre, bool esDir) {
    const int32_t v = esDir ? CodificaNombre(nombre, kNombresDir) : CodificaNombre(nombre, kNombresMision);
    const std::string leido = esDir ? DecodificaNombre(v, kNombresDir) : DecodificaNombre(v, kNombresMision);
    return IgualTextoSinCaso(leido.c_str(), nombre.c_str());
}

// Compares encoded values instead of text, so "MISI" matches "MISION_1" because both pack the same
// four characters.
bool NombreAcortadoDe(const std::string& acortado, const std::string& entero, bool esDir) {
    if (esDir) return CodificaNombre(acortado, kNombresDir) == CodificaNombre(entero, kNombresDir);
    return CodificaNombre(acortado, kNombresMision) == CodificaNombre(entero, kNombresMision);
}

namespace {

// This is the difficulty held by the global Perfiles, not the dificultad member of the profile.
// The progress rules below index their arrays with it, so it goes through DificultadValida first.
int Dificultad() { return Perfiles::GetDificultadActual(); }
bool DificultadValida(int d) { return d >= 0 && d < kNumDificultades; }

// The length is checked against the bytes left before anything is copied, so a false length fails
// here instead of reading past the end. The text has no terminator in the file.
bool LeeTexto(LectorBytes& r, std::string& s) {
    uint32_t n = 0;
    if (!r.LeeUint32(n) || n > r.Restante()) return false;
    s.assign(reinterpret_cast<const char*>(r.Actual()), n);
    return r.Salta(n);
}

// An empty text in the file stands for an absent one; s is left untouched when the read fails.
bool LeeTextoOpcional(LectorBytes& r, std::optional<std::string>& s) {
    std::string t;
    if (!LeeTexto(r, t)) return false;
    if (t.empty())
        s.reset();
    else
        s = std::move(t);
    return true;
}

void EscribeTexto(EscritorBytes& w, const std::string& s) {
    w.EscribeUint32(uint32_t(s.size()));
    w.EscribeBytes(s.data(), s.size());
}

// Position 0 of the campaign list defines the first mission; without a list or an entry no record
// qualifies.
bool EsPrimeraMisionCampana(const RegistroMision& r) {
    ListaMisiones* lista = GetListaCampana();
    EntradaMision* e = lista ? lista->GetMision(0) : nullptr;
    return e && IgualTextoSinCaso(e->mis.c_str(), r.mis.c_str()) && IgualTextoSinCaso(e->dir.c_str(), r.dir.c_str());
}

// The running mission's statistics; null without a mission world.
EstadisticasMision* EstadisticasEnCurso() {
    return g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetEstadisticas() : nullptr;
}

std::optional<std::string> CopiaOpcional(const char* texto) {
    return texto ? std::optional<std::string>(texto) : std::nullopt;
}

} // namespace

// The order of this array is also the order in the file, since Load and Save walk it by k, and it
// must match ResultadosMision::v. Moving an entry would swap results in existing profiles. k is
// not checked and must be in 0 to kNumResultados - 1.
int32_t* RegistroMision::Resultado(int k) {
    int32_t* campos[kNumResultados] = {puntuacion,       tiempo,      secundarios, dano,      bajas,
                                       bajasSinDisparar, amordazados, vecesVisto,  escenarios};
    return campos[k];
}

// The answer depends on the current session as well as on the mission. CuentaParaRango asks here
// too, so in developer mode or on a network client GetPuntosRango adds up to 0 even though the
// stored scores remain.
bool PuedeRegistrarMision(const char* mis, const char* dir) {
    if (GetServiciosInput() && GetServiciosInput()->IsModoDesarrollo()) return false;
    if (g_ModoJuegoRed && !g_ModoJuegoRed->SoyServidor()) return false;
    ListaMisiones* lista = GetListaCampana();
    return lista && lista->EsPrincipal(lista->FindMision(mis, dir));
}

// Free leaves id and dificultad as they are, so both are set here. A new profile gets its first
// campaign records and ten empty save slots.
int Perfil::Init(const char* nuevoNombre, int32_t nuevoId) {
    Free();
    nombre = nuevoNombre ? nuevoNombre : "";
    id = nuevoId;
    dificultad = 0;
    AddPrimeraMision();
    for (int i = 0; i < kNumHuecosNuevos; i++) huecos.push_back(std::make_unique<HuecoPartida>());
    cargado = true;
    return 0;
}

// The first mission counts as reached at all three difficulties. Its record has to be in the list
// before HaceDisponiblesTodas runs, because that looks for the last main mission on record to find
// the ones that follow.
void Perfil::AddPrimeraMision() {
    ListaMisiones* lista = GetListaCampana();
    EntradaMision* e = lista ? lista->GetMision(0) : nullptr;
    if (!e) return;
    auto r = std::make_unique<RegistroMision>();
    r->mis = e->mis;
    r->dir = e->dir;
    for (int32_t& s : r->estado) s = kMisionAlcanzada;
    misiones.push_back(std::move(r));
    HaceDisponiblesTodas();
}

void Perfil::Free() {
    misiones.clear();
    huecos.clear();
    nombre.clear();
    claveRed.reset();
    misionRed.reset();
    flags.clear();
    for (int d = 0; d < kNumDificultades; d++) rango[d] = rangoAnterior[d] = 0;
    cargado = false;
}

// Reads the fields in exactly the order Save writes them. A result other than kPerfilLeido can
// leave the profile partly filled, so the caller must look at the result before using it.
ResultadoLecturaPerfil Perfil::Load(LectorBytes& r, bool completa) {
    Free();
    if (!r.LeeInt32(id)) return kPerfilCortado;
    if (id == -1) return kPerfilVacio;
    bool valido = true;
    if (!LeeTexto(r, nombre) || !r.LeeInt32(dificultad)) return kPerfilCortado;
    for (int d = 0; d < kNumDificultades; d++) {
        if (!r.LeeInt32(rango[d])) return kPerfilCortado;
        // The previous rank is not stored, so after loading it starts equal to the current one.
        rangoAnterior[d] = rango[d];
    }
    uint32_t m = 0;
    // A record takes 188 bytes: 8 for the two names, 108 for nine results at three difficulties,
    // 12 for bonus, 12 for cuenta, 36 for the best times and 12 for the states. With the count
    // bounded this way the reads inside the loop cannot run out, which is why their results are
    // not tested.
    if (!r.LeeUint32(m) || m > r.Restante() / kTamRegistroMision) return kPerfilCortado;
    for (uint32_t i = 0; i < m; i++) {
        auto reg = std::make_unique<RegistroMision>();
        int32_t mis = 0, dir = 0;
        r.LeeInt32(mis);
        r.LeeInt32(dir);
        reg->mis = DecodificaNombre(mis, kNombresMision);
        reg->dir = DecodificaNombre(dir, kNombresDir);
        for (int k = 0; k < kNumResultados; k++)
            for (int d = 0; d < kNumDificultades; d++) r.LeeInt32(reg->Resultado(k)[d]);
        for (int32_t& v : reg->bonus) r.LeeInt32(v);
        for (int32_t& v : reg->cuenta) r.LeeInt32(v);
        for (auto& t : reg->mejorTiempo)
            for (int32_t& v : t) r.LeeInt32(v);
        for (int32_t& v : reg->estado) r.LeeInt32(v);
        // A value past the table whose lowest byte is zero, such as 256, decodes to an empty name.
        // The record is dropped but reading goes on, so that the reader ends at the start of the
        // next profile.
        if (reg->mis.empty() || reg->dir.empty())
            valido = false;
        else
            misiones.push_back(std::move(reg));
    }
    uint32_t w = 0;
    if (!r.LeeUint32(w) || w > r.Restante() / 4) return kPerfilCortado;
    flags.resize(w);
    for (uint32_t& f : flags) r.LeeUint32(f);
    if (!LeeTextoOpcional(r, misionRed) || !LeeTextoOpcional(r, claveRed)) return kPerfilCortado;
    uint32_t s = 0;
    // Each slot holds three texts and each text has at least its four-byte length, hence 12 bytes
    // per slot as the lower bound.
    if (!r.LeeUint32(s) || s > r.Restante() / 12) return kPerfilCortado;
    for (uint32_t i = 0; i < s; i++) {
        auto h = std::make_unique<HuecoPartida>();
        if (!LeeTextoOpcional(r, h->descripcion) || !LeeTextoOpcional(r, h->hora) || !LeeTextoOpcional(r, h->fecha))
            return kPerfilCortado;
        huecos.push_back(std::move(h));
    }
    // Decided only after the last field has been consumed. An invalid profile never gets
    // CompletaCarga, even when completa is true.
    if (!valido) return kPerfilInvalido;
    if (completa) CompletaCarga();
    return kPerfilLeido;
}

// Must wait until the whole names are back, because HaceDisponibles matches records against the
// campaign list by name. A shortened name would not match, and a second record could be added for
// the same mission.
void Perfil::CompletaCarga() {
    if (misiones.empty())
        AddPrimeraMision();
    else
        HaceDisponiblesTodas();
    cargado = true;
}

// Any change to the fields or their order has to be made in Load as well, and a change to the size
// of a mission record also in kTamRegistroMision. Names too long for the record are written
// separately by Perfiles::Save.
void Perfil::Save(EscritorBytes& w) const {
    w.EscribeInt32(id);
    EscribeTexto(w, nombre);
    w.EscribeInt32(dificultad);
    for (int32_t v : rango) w.EscribeInt32(v);
    w.EscribeUint32(uint32_t(misiones.size()));
    for (const auto& reg : misiones) {
        w.EscribeInt32(CodificaNombre(reg->mis, kNombresMision));
        w.EscribeInt32(CodificaNombre(reg->dir, kNombresDir));
        for (int k = 0; k < kNumResultados; k++)
            for (int d = 0; d < kNumDificultades; d++) w.EscribeInt32(reg->Resultado(k)[d]);
        for (int32_t v : reg->bonus) w.EscribeInt32(v);
        for (int32_t v : reg->cuenta) w.EscribeInt32(v);
        for (const auto& t : reg->mejorTiempo)
            for (int32_t v : t) w.EscribeInt32(v);
        // The campaign's first mission is written as reached at every difficulty, whatever its
        // states in memory say.
        bool primera = EsPrimeraMisionCampana(*reg);
        for (int32_t v : reg->estado) w.EscribeInt32(primera ? int32_t(kMisionAlcanzada) : v);
    }
    w.EscribeUint32(uint32_t(flags.size()));
    for (uint32_t f : flags) w.EscribeUint32(f);
    EscribeTexto(w, misionRed.value_or("-"));
    EscribeTexto(w, claveRed.value_or("-"));
    w.EscribeUint32(uint32_t(huecos.size()));
    for (const auto& h : huecos) {
        EscribeTexto(w, h->descripcion.value_or(""));
        EscribeTexto(w, h->hora.value_or(""));
        EscribeTexto(w, h->fecha.value_or(""));
    }
}

// Takes mis before dir, while AddMision takes dir before mis; both are plain strings, so the
// compiler will not catch a swap. The profile owns the returned record. Adding missions does not
// move it, because the vector holds pointers, but Free destroys it.
RegistroMision* Perfil::FindMision(const char* mis, const char* dir) const {
    if (!mis || !dir) return nullptr;
    for (const auto& r : misiones)
        if (IgualTextoSinCaso(r->mis.c_str(), mis) && IgualTextoSinCaso(r->dir.c_str(), dir)) return r.get();
    return nullptr;
}

HuecoPartida* Perfil::GetHueco(int indice) const {
    if (indice < 0 || indice >= GetNumHuecos()) return nullptr;
    return huecos[size_t(indice)].get();
}

// A null text is kept as absent. A present but empty text is written the same way in the file and
// so comes back as absent.
void Perfil::AddHueco(const char* descripcion, const char* fecha, const char* hora) {
    auto h = std::make_unique<HuecoPartida>();
    h->descripcion = CopiaOpcional(descripcion);
    h->fecha = CopiaOpcional(fecha);
    h->hora = CopiaOpcional(hora);
    huecos.push_back(std::move(h));
}

void Perfil::SetMisionPartidaRed(const char* texto) { misionRed = CopiaOpcional(texto); }
void Perfil::SetClavePartidaRed(const char* texto) { claveRed = CopiaOpcional(texto); }

namespace {

constexpr int32_t kTiposFlagsPerfil = 130;
// 130 marks at 32 per word fill four words and two bits of a fifth.
constexpr size_t kPalabrasFlagsPerfil = 5;

} // namespace

// Bit b of word w stands for kind w * 32 + b, so kind 70 is bit 6 of word 2. Marks are only added:
// a clear bit does not remove one the world already has.
void Perfil::AplicaFlags(Mundo& mundo) const {
    for (size_t w = 0; w < flags.size(); w++)
        for (int32_t b = 0; b < 32; b++)
            if (flags[w] >> b & 1u) mundo.SetTipoVisto(int32_t(w) * 32 + b);
}

// Rebuilds the words from zero, so whatever the profile held before is replaced and not merged.
void Perfil::TomaFlags(const Mundo& mundo) {
    flags.assign(kPalabrasFlagsPerfil, 0);
    for (int32_t k = 0; k < kTiposFlagsPerfil; k++)
        if (mundo.IsTipoVisto(k)) flags[size_t(k / 32)] |= 1u << (k % 32);
}

// Does not look for an existing record, so callers try FindMision first to avoid duplicates. When
// the mission may not be recorded, the values and estado are ignored and the record is only marked
// as reached at the current difficulty.
RegistroMision* Perfil::AddMision(const char* dir, const char* mis, const ResultadosMision& valores, int32_t bonus,
                                  int32_t cuenta, int32_t horas, int32_t minutos, int32_t segundos, int32_t estado) {
    auto nuevo = std::make_unique<RegistroMision>();
    nuevo->mis = mis ? mis : "";
    nuevo->dir = dir ? dir : "";
    RegistroMision* r = nuevo.get();
    if (PuedeRegistrarMision(mis, dir)) {
        ActualizaMision(r, valores, bonus, cuenta, horas, minutos, segundos, estado);
    } else if (DificultadValida(Dificultad())) {
        r->estado[Dificultad()] = kMisionAlcanzada;
    }
    misiones.push_back(std::move(nuevo));
    return r;
}

// Merges one play into the record at the current difficulty only. Each result and the bonus keep
// the higher value: a score of 3 followed by 5 gives 5, and a later 2 changes nothing.
void Perfil::ActualizaMision(RegistroMision* r, const ResultadosMision& valores, int32_t bonus, int32_t cuenta,
                             int32_t horas, int32_t minutos, int32_t segundos, int32_t estado) {
    int d = Dificultad();
    if (!r || !DificultadValida(d)) return;
    for (int k = 0; k < kNumResultados; k++) r->Resultado(k)[d] = std::max(r->Resultado(k)[d], valores.v[k]);
    r->bonus[d] = std::max(r->bonus[d], bonus);
    r->cuenta[d] = std::min(r->cuenta[d], cuenta);
    // A -1 in any of the three parts means there is no time to compare.
    if (horas != -1 && minutos != -1 && segundos != -1) {
        int32_t* t = r->mejorTiempo[d];
        bool completo = t[0] != -1 && t[1] != -1 && t[2] != -1;
        // Compares hours, then minutes, then seconds, moving on only when the larger units are
        // equal. Against a stored 0:12:40, a new 0:12:05 wins on seconds; against 0:59:59, a new
        // 1:00:00 loses on hours. A stored time that still has a -1 is replaced regardless of
        // this.
        bool antes = horas != t[0] ? horas < t[0] : (minutos != t[1] ? minutos < t[1] : segundos < t[2]);
        if (!completo || antes) {
            t[0] = horas;
            t[1] = minutos;
            t[2] = segundos;
        }
    }
    // The state is overwritten, not merged, so a caller passing a lower one would undo progress.
    // The calls in this code pass kMisionAlcanzada.
    r->estado[d] = estado;
}

// Carries progress down from the hardest difficulty to the easier ones. The middle one is settled
// before the easiest in each pair of steps, so {0, 0, 1} becomes {1, 1, 1} and {0, 0, 2} becomes
// {2, 2, 2}. An easier difficulty already reached is never turned back to open.
void Perfil::NormalizaEstados(RegistroMision* r) {
    if (!r) return;
    int32_t& e = r->estado[0];
    int32_t& n = r->estado[1];
    int32_t& h = r->estado[2];
    if (h == kMisionAlcanzada) n = kMisionAlcanzada;
    if (n == kMisionAlcanzada) e = kMisionAlcanzada;
    if (h == kMisionAbierta && n == kMisionNoDisponible) n = kMisionAbierta;
    if (n == kMisionAbierta && e == kMisionNoDisponible) e = kMisionAbierta;
}

// Aims for two open missions at d. Existing records are used first, and new ones are created only
// if those fall short. In a new profile, difficulty 0 creates records for the next two main
// missions, and difficulties 1 and 2 then find those same records unavailable and open them.
void Perfil::HaceDisponibles(int d) {
    if (!DificultadValida(d)) return;
    int cuenta = 0;
    for (const auto& r : misiones) {
        if (cuenta >= 2) break;
        // Opened and already open missions both count towards the two; reached ones are skipped.
        if (r->estado[d] == kMisionNoDisponible)
            r->estado[d] = kMisionAbierta;
        else if (r->estado[d] != kMisionAbierta)
            continue;
        cuenta++;
    }
    if (cuenta >= 2) return;
    ListaMisiones* lista = GetListaCampana();
    if (!lista) return;
    // The last one in the order of the records, not the one furthest along the campaign. Dependent
    // missions and those not in the campaign are passed over.
    int ultima = -1;
    for (const auto& r : misiones) {
        int i = lista->FindMision(r->mis.c_str(), r->dir.c_str());
        if (i >= 0 && !lista->EsDependiente(i)) ultima = i;
    }
    if (ultima < 0) return;
    for (int n = lista->SiguientePrincipal(ultima); n != -1 && cuenta < 2; n = lista->SiguientePrincipal(n)) {
        EntradaMision* e = lista->GetMision(n);
        // A mission that already has a record keeps its state but still uses up one of the two
        // places.
        if (!FindMision(e->mis.c_str(), e->dir.c_str())) {
            auto r = std::make_unique<RegistroMision>();
            r->mis = e->mis;
            r->dir = e->dir;
            r->estado[d] = kMisionAbierta;
            misiones.push_back(std::move(r));
        }
        cuenta++;
    }
}

void Perfil::HaceDisponiblesTodas() {
    for (int d = 0; d < kNumDificultades; d++) HaceDisponibles(d);
}

void Perfil::RegistraResultado(const char* dir, const char* mis, const ResultadosMision& resultados,
                               const char* dirSiguiente, const char* misSiguiente) {
    const ResultadosMision ceros;
    int32_t bonus = GetBonusMision();
    if (RegistroMision* r = FindMision(mis, dir)) {
        // The mission time and the statistics counter come from the running mission's statistics;
        // without them no time and a zero counter.
        if (PuedeRegistrarMision(mis, dir)) {
            int32_t h = -1, m = -1, sg = -1, cuenta = 0;
            if (EstadisticasMision* e = EstadisticasEnCurso()) {
                uint32_t uh = 0, um = 0, us = 0;
                e->GetTiempo(uh, um, us);
                // Capped before the conversion, because a huge unsigned value would turn negative
                // and could be taken for the -1 that means no time.
                h = int32_t(std::min<uint32_t>(uh, INT32_MAX));
                m = int32_t(std::min<uint32_t>(um, INT32_MAX));
                sg = int32_t(std::min<uint32_t>(us, INT32_MAX));
                cuenta = e->GetCargas();
            }
            ActualizaMision(r, resultados, bonus, cuenta, h, m, sg, kMisionAlcanzada);
        } else
            ActualizaMision(r, ceros, bonus, 0, -1, -1, -1, kMisionAlcanzada);
    } else {
        AddMision(dir, mis, ceros, bonus, 0, -1, -1, -1, kMisionAlcanzada);
        HaceDisponiblesTodas();
    }
    ActualizaRango();
    // Without a following mission, such as at the end of a campaign, the result and the rank are
    // already recorded and nothing more is opened.
    if (!misSiguiente || !dirSiguiente) return;
    RegistroMision* s = FindMision(misSiguiente, dirSiguiente);
    if (s) {
        // Zero results cannot lower a positive best and the -1 values give no time, so the call
        // serves to mark the mission as reached.
        ActualizaMision(s, ceros, 0, 0, -1, -1, -1, kMisionAlcanzada);
    } else {
        s = AddMision(dirSiguiente, misSiguiente, ceros, 0, 0, -1, -1, -1, kMisionAlcanzada);
        AbreTrasDependiente(misSiguiente, dirSiguiente);
    }
    NormalizaEstados(s);
    HaceDisponiblesTodas();
}

// When the mission just added depends on another one, the next main mission is unlocked along with
// it. Despite the name, the state given is kMisionAlcanzada and not kMisionAbierta. Nothing
// happens for the first campaign mission or when no main mission follows.
void Perfil::AbreTrasDependiente(const char* mis, const char* dir) {
    ListaMisiones* lista = GetListaCampana();
    if (!lista) return;
    int i = lista->FindMision(mis, dir);
    if (i == 0 || !lista->EsDependiente(i)) return;
    int j = lista->SiguientePrincipal(i);
    if (j <= 0) return;
    EntradaMision* e = lista->GetMision(j);
    const ResultadosMision ceros;
    RegistroMision* r = FindMision(e->mis.c_str(), e->dir.c_str());
    if (r)
        ActualizaMision(r, ceros, 0, 0, -1, -1, -1, kMisionAlcanzada);
    else
        r = AddMision(e->dir.c_str(), e->mis.c_str(), ceros, 0, 0, -1, -1, -1, kMisionAlcanzada);
    NormalizaEstados(r);
}

// The rank is the statistics' rank of the selected profile; 0 without a mission world.
void Perfil::ActualizaRango() {
    int d = Dificultad();
    if (!DificultadValida(d)) return;
    // Every call shifts the ranks, so the earlier previous rank is lost; call it once per result.
    rangoAnterior[d] = rango[d];
    rango[d] = EstadisticasEnCurso() ? GetRangoPerfil() : 0;
}

// A stored score outside 0..5 adds nothing.
uint32_t Perfil::GetPuntosRango(int d) const {
    if (!DificultadValida(d)) return 0;
    uint32_t puntos = 0;
    // Scores of 3, 5 and 7 in records that count add up to 8, because the 7 is out of range.
    for (const auto& r : misiones)
        if (CuentaParaRango(r.get()) && r->puntuacion[d] > 0 && r->puntuacion[d] <= 5)
            puntos += uint32_t(r->puntuacion[d]);
    return puntos;
}

int32_t Perfil::GetRango() const {
    int d = Dificultad();
    return DificultadValida(d) ? rango[d] : 0;
}

int32_t Perfil::GetRangoAnterior() const {
    int d = Dificultad();
    return DificultadValida(d) ? rangoAnterior[d] : 0;
}

bool Perfil::CuentaParaRango(const RegistroMision* r) const {
    return r && PuedeRegistrarMision(r->mis.c_str(), r->dir.c_str());
}

// The running mission's decoration test; 0 in developer mode, on a network client or without a
// mission.
int32_t Perfil::GetBonusMision() const {
    if (GetServiciosInput() && GetServiciosInput()->IsModoDesarrollo()) return 0;
    if (g_ModoJuegoRed && g_ModoJuegoRed->RedActiva && !g_ModoJuegoRed->SoyServidor()) return 0;
    const EstadisticasMision* e = EstadisticasEnCurso();
    return e && e->HayPremio() ? 1 : 0;
}

// Summed in 64 bits and capped, since the stored values come from the file unchecked. Two records
// of 2000000000 give 2147483647 instead of overflowing, and negative values are skipped.
int32_t Perfil::CuentaBonus(int d) const {
    if (!DificultadValida(d)) return 0;
    int64_t suma = 0;
    for (const auto& r : misiones)
        if (r->bonus[d] > 0) suma += r->bonus[d];
    return int32_t(std::min<int64_t>(suma, INT32_MAX));
}
