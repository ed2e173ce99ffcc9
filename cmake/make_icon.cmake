# Writes OUT: the SVG of IN with its view cut to the first 64 x 64 cell (the
# fox standing, first frame), for the program's icon.
file(READ ${IN} svg)
string(REGEX REPLACE "width=\"256\" height=\"256\" viewBox=\"0 0 256 256\""
       "width=\"64\" height=\"64\" viewBox=\"0 0 64 64\"" svg "${svg}")
file(WRITE ${OUT} "${svg}")
