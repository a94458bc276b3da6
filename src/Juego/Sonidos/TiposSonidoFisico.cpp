// The kinds of the world's physical sounds as data: the keys in table order, and the groups of keys
// whose repeat rule is not the common one (repeatable, no interval).
#include "Juego/Sonidos/TiposSonidoFisico.h"

#include <cstring>

namespace {

// "AL01-15" stands for AL01 to AL15 (two-digit counters), "PFC1-5" for PFC1 to PFC5.
const char* const kClaves =
    "PIST RPIS DRFL RRFL RRF2 DMEL RMEL DMEP RMEP DMET RMET DRFS CUCH CUCC DTNK PING PIN1 PIN2 PIN3 DESR "
    "ENF1 ENF2 ENM1 DISB LLA1 LLA2 ENFB EXCA EXB1 EXB2 EXAG EXVE EXGR PAT1 PAT2 PAT3 PAT4 PAN1 PAN2 PAN3 "
    "PAN4 PAG1 PAG2 PAG3 PAG4 PAH1 PAH2 PAH3 PAH4 PAH5 PAM1 PAM2 PAM3 PAM4 PAM5 PAM6 PAM7 PAAS PAA1 PAA2 "
    "PAA3 PAA4 PAA5 ARRS ARR1 ARR2 ARR3 ARR4 ARRC SAHI SAAS SAMA CACU CAC2 CAC3 ZAMB ETRR SOLP SOLL SOLA "
    "ARR1 ARR2 ARR3 ARR4 PSM1 PSM2 PSM3 PSM4 PAZ1 PAZ2 PAZ3 PAZ4 PMR1 PMR2 PMR3 PMR4 PUNE PORR TOCT PUCA "
    "PUCL PUCM PUWL PUTK PUAL DERB BUZ1 BUZ2 BUZ3 NDR1 NDR2 NDR4 REMR TCTC CEPO ARPN CAMU REPA TIR1 TIR2 "
    "AGLE AGL1 AGL2 SILB SOPL SOP2 WILS PER1 PER2 ELF1 ELF2 ELF3 PNGN MORS RATA LADA RIOS RIO2 VIE1 VIE2 "
    "VIE3 RAN1 RAN2 PAJ1 PAJ2 PAJ3 PAJ4 PAJ5 PAJ6 PAJ7 MOS1 MOS2 MOS3 MAR0 MAR1 GRI1 GRI2 GAV1 GAV2 GAV3 "
    "CIGA LLU1 LLU2 LLU3 TRU1 TRU2 TRU3 MEC1 MEC2 MEC3 MEC4 PRTO FUE1 FUE2 INSE FUEN CAMO CAAR CAPD CAPN "
    "CAIN TORR TKMO TKAR TKPD TKPN WLMO WLAR WLPD WLPN INFL DINF PCHA DWIL DEWI LMMO LMAR LMPD LMPN SCHZ "
    "ARRH AVAR AVVO AVAT ALRM DECO MOCH ENGN DEEN BOTO CLI1 CLI2 MATA HERI HER1 HER2 HER3 HER4 ALAR ALTO "
    "VMUE FASE MENU PUFU ABPT CEPU PTZO AMW1 AMW2 AMW3 AWE1 AWE2 AWE3 CCAE ESF1 ESF2 ESF3 ESF4 DME2 MUE1 "
    "MUE2 PAJ8 PSF1 PSF2 PSF3 PSF4 PIS2 RTAP RS2E DRF2 DRF3 DRF4 TENA VIEN MUE1 MUE2 MUE3 MUE4 TOR1 TOR2 "
    "LLV1 TRN1 TRN2 TRN3 QUE1 QUE2 RING ROSA AL01-15 JP01-15 TRMA TRPI WHIS TO01 TO02 TO03 SMTO SMAC ESE1 "
    "ESE2 ESE3 ESMA ESVA NAE1 NAE2 NAE3 LARE MOQU MOTO MOD1 MOD2 PUC2 PUC3 PFC1-5 PEC1 PEC2 PEC3 PHC1 PHC2 "
    "PHC3 BUJ1-6 MPL1-4 MPJ1 MPJ2 MPJ3";

// A repeat rule and the keys it applies to, written as a space-separated list that RecorreClaves
// can read, ranges included.
struct GrupoRegla {
    uint8_t repetible;
    uint32_t intervalo;
    const char* claves;
};

// Keys named in none of these groups keep the default that Construye gives them. The groups are
// applied in order, so a key put in two of them would end with the values of the later one.
const GrupoRegla kReglas[] = {
    {1, 250, "PIST RPIS DRFL RRFL RRF2 DRFS CUCH CUCC PING PIN1 PIN2 PIN3 DESR ENF1 ENF2 ENM1 DISB PER2"},
    {1, 350, "DMEL RMEL DMEP RMEP DMET RMET"},
    {1, 600, "VMUE"},
    {1, 10000, "AL01 AL02 AL03 AL07 AL09 AL11 AL12 AL13 AL14 AL15 JP01 JP02 JP03 JP07 JP09 JP11 JP12 JP13 JP14 JP15"},
    {0, 0,
     "FASE MENU AL04 AL05 AL06 AL08 AL10 JP04 JP05 JP06 JP08 JP10 TRPI TO01 TO02 TO03 SMTO SMAC ESE1 ESE2 ESE3 "
     "ESMA ESVA NAE1 NAE2 NAE3 LARE MOQU MOTO MOD1 MOD2 PUC2 PUC3 PFC1 PFC2 PFC3 PFC4 PFC5 PEC1 PEC2 PEC3 PHC1 "
     "PHC2 PHC3 BUJ1 BUJ2 BUJ3 BUJ4 BUJ5 BUJ6 MPL1 MPL2 MPL3 MPL4 MPJ1 MPJ2 MPJ3"},
};

// Packs four characters with the first in the highest byte: "PIST" becomes 0x50495354. The casts
// to uint8_t stop a character above 127 from spreading its sign over the other bytes. It reads
// exactly four characters and needs no terminator, so it works in the middle of a list.
int32_t Clave(const char* c) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

// Calls f with every key of a list text, expanding the counted ranges.
template <class F> void RecorreClaves(const char* texto, F f) {
    const char* p = texto;
    while (*p) {
        while (*p == ' ') p++;
        // Spaces at the end of the text leave no token to read.
        if (!*p) break;
        const char* fin = p;
        while (*fin && *fin != ' ') fin++;
        // A range is longer than four characters with a dash right after the fourth; its first key
        // is complete before the dash.
        if (fin - p > 4 && p[4] == '-') {
            // A range: the counter is the key's tail after its letters.
            int ancho = p[2] >= '0' && p[2] <= '9' ? 2 : 1;
            // "AL01-15" has a digit in third place, so the counter is two wide and runs from 1 to
            // 15. "PFC1-5" has a letter there, so it is one wide and runs from 1 to 5.
            int desde = 0;
            for (int i = 4 - ancho; i < 4; i++) desde = desde * 10 + (p[i] - '0');
            int hasta = 0;
            for (const char* q = p + 5; q < fin; q++) hasta = hasta * 10 + (*q - '0');
            // Both ends are included, so "AL01-15" gives fifteen keys; an end below the start
            // gives none.
            for (int n = desde; n <= hasta; n++) {
                char c[4] = {p[0], p[1], p[2], p[3]};
                if (ancho == 2) {
                    // Two digits hold counters up to 99; the one-digit form below holds up to 9. A
                    // larger end would put a character that is no digit into the key.
                    c[2] = char('0' + n / 10);
                    c[3] = char('0' + n % 10);
                } else {
                    c[3] = char('0' + n);
                }
                f(Clave(c));
            }
        } else if (fin - p == 4) {
            // A token that is neither a range nor four characters long is passed over without a
            // call.
            f(Clave(p));
        }
        p = fin;
    }
}

TipoSonidoFisico g_tabla[kNumTiposSonidoFisico];
bool g_tablaLista = false;

// Works in two passes: first a row per key in list order with the common rule, then the
// exceptions. The rows must stand before the rules, since the second pass finds them by key.
void Construye() {
    int32_t n = 0;
    RecorreClaves(kClaves, [&](int32_t k) {
        // The bound drops keys beyond the table's size instead of writing past it. Assigning the
        // whole row also clears what a kind had gathered: played flag, last time and preloaded
        // flag.
        if (n < kNumTiposSonidoFisico) g_tabla[n++] = TipoSonidoFisico{k, 1, 0, 0, 0, 0};
    });
    for (const GrupoRegla& g : kReglas) {
        RecorreClaves(g.claves, [&](int32_t k) {
            // Keys that stand twice carry equal values in both rows.
            for (TipoSonidoFisico& t : g_tabla)
                if (t.clave == k) {
                    // The scan does not stop at the first match, so a key with two rows gets the
                    // rule in both.
                    t.repetible = g.repetible;
                    t.intervalo = g.intervalo;
                }
        });
    }
    g_tablaLista = true;
}

} // namespace

TipoSonidoFisico* GetTablaTiposSonido() {
    // Built on first use; later calls give the same rows, so whatever a caller writes in them is
    // seen by the others.
    if (!g_tablaLista) Construye();
    return g_tabla;
}

// Scans from the start, so a key that stands twice in the list, such as ARR1, gives its first row,
// and state kept through this pointer goes to that row alone.
TipoSonidoFisico* FindTipoSonido(int32_t clave) {
    TipoSonidoFisico* t = GetTablaTiposSonido();
    for (int32_t i = 0; i < kNumTiposSonidoFisico; i++)
        if (t[i].clave == clave) return &t[i];
    return nullptr;
}

// Refills the same array: row pointers taken earlier still point at their rows, but the played,
// time and preload state in them is 0 again.
void ReiniciaTablaTiposSonido() { Construye(); }
