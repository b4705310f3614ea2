# Puts the page's script into the page template: the shell file of one program.
file(READ ${TEMPLATE} page)
file(READ ${SCRIPT} script)
string(REPLACE "@LAB_PAGE_JS@" "${script}" page "${page}")
string(REPLACE "@LAB_PAGE_TITLE@" "${TITLE}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
