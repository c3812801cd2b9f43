/*
 * Supplies the built-in texts of slots 1507 to 1547, which concern print queues, queue devices and
 * virtual printers. The table gets them through one call, and the catalogue source takes them from
 * there. None of them contains a conversion, so they need no operands.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// Each text is its key without the SCR prefix and with a capital first letter: "SCRaddalias" gives
// "Addalias". Nothing enforces this, so a changed key does not change its text. No text ends in a
// newline, so a caller that wants one has to print it.
constexpr MessageRow kRows[] = {
    {1507, "SCRadaptconfig", "Adaptconfig"},
    {1508, "SCRaddalias", "Addalias"},
    {1509, "SCRallcombosremoved", "Allcombosremoved"},
    {1510, "SCRcantconfigadapt", "Cantconfigadapt"},
    {1511, "SCRcantconfigadapter", "Cantconfigadapter"},
    {1512, "SCRdevnotrem", "Devnotrem"},
    {1513, "SCRenterprintername", "Enterprintername"},
    {1514, "SCReojmustselect", "Eojmustselect"},
    {1515, "SCRexistingquedev", "Existingquedev"},
    {1516, "SCRinvalidchar", "Invalidchar"},
    {1517, "SCRinvalidparm", "Invalidparm"},
    {1518, "SCRinvalidselect", "Invalidselect"},
    {1519, "SCRjobsarequeued", "Jobsarequeued"},
    {1520, "SCRmultimkztkprt", "Multimkztkprt"},
    {1521, "SCRmultipleinstrmlanprt", "Multipleinstrmlanprt"},
    {1522, "SCRmustcancelallreq", "Mustcancelallreq"},
    {1523, "SCRnamestartletter", "Namestartletter"},
    {1524, "SCRnametoolong", "Nametoolong"},
    {1525, "SCRnoaltserver", "Noaltserver"},
    {1526, "SCRnospecaltmail", "Nospecaltmail"},
    {1527, "SCRpermdenied", "Permdenied"},
    {1528, "SCRpermdennotprintq", "Permdennotprintq"},
    {1529, "SCRprinthostname", "Printhostname"},
    {1530, "SCRqudevassociated", "Qudevassociated"},
    {1531, "SCRquedevalreadyconfig", "Quedevalreadyconfig"},
    {1532, "SCRquedevnamedel", "Quedevnamedel"},
    {1533, "SCRquedevnotfound", "Quedevnotfound"},
    {1534, "SCRquedevnotmade", "Quedevnotmade"},
    {1535, "SCRquenotmade", "Quenotmade"},
    {1536, "SCRquenotrem", "Quenotrem"},
    {1537, "SCRquesuccessremoved", "Quesuccessremoved"},
    {1538, "SCRremovingquedev", "Removingquedev"},
    {1539, "SCRrunlpq", "Runlpq"},
    {1540, "SCRrunningrmque", "Runningrmque"},
    {1541, "SCRrunningrmquedev", "Runningrmquedev"},
    {1542, "SCRrunningrmvirprt", "Runningrmvirprt"},
    {1543, "SCRspecifyvaliddev", "Specifyvaliddev"},
    {1544, "SCRusagemkztkprt", "Usagemkztkprt"},
    {1545, "SCRvalidquedevcombo", "Validquedevcombo"},
    {1546, "SCRvirprintnotmade", "Virprintnotmade"},
    {1547, "SCRvirtprinternotrem", "Virtprinternotrem"},
};

}  // namespace

// The rows have static storage, so the pointers to their keys and texts stay valid for the whole
// run, also after this call has returned.
void initSCRmsg() { storeMessageRows(kRows); }
