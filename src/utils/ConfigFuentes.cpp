// Font configuration.
#include "utils/ConfigFuentes.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

// Fills the font settings from a configuration file: Load resets them, parses the file through
// g_ParserMsb, passes the root to LoadDocumento and frees the document.
ConfigFuentes* g_ConfigFuentes = nullptr;

int ConfigFuentes::Load(const char* ruta) {
    cargado = false;
    idiomaOriental = false;
    espacioIdeograficoAlto = 0;
    espacioIdeograficoBajo = 0;
    DocumentoMsb* doc = g_ParserMsb ? g_ParserMsb->LoadFichero(ruta, nullptr) : nullptr;
    if (doc) {
        LoadDocumento(doc->GetRaiz());
        g_ParserMsb->FreeDocumento(doc);
    }
    // Set even without a parser or a document; the settings then keep their reset values.
    cargado = true;
    return 0;
}

void ConfigFuentes::LoadDocumento(const NodoMsb* raiz) {
    if (!raiz) return;
    idiomaOriental = raiz->GetBoolTag("IDIOMAORIENTAL", false);
    espacioIdeograficoAlto = uint8_t(uint32_t(raiz->GetIntTag("ESPACIOIDEOGRAFICOHIGHT", 0)) & 0xFF);
    espacioIdeograficoBajo = uint8_t(uint32_t(raiz->GetIntTag("ESPACIOIDEOGRAFICOLOW", 0)) & 0xFF);
}
